// Two copies' changes to one person file made one: a three-way merge by
// whole persons. This copy's table is "ours", the person file as another
// copy saved it "theirs", and the table as last loaded or saved the base.
#pragma once

#include <cstddef>

#include "register/loaded_file.h"

// Merges the person file at path into the table: persons the other copy
// added are added, persons it deleted are deleted unless this copy changed
// them, persons both changed alike are kept once, a person changed
// differently on both sides is kept in both versions. With no base known
// (a table taken from a recovery file made from another version of the
// file) nothing counts as deleted: every person of both is kept. Lines past
// the hundredth are the other copy's file's as it has them; this copy adds
// only lines of its own (a recovery file's, or carried by an earlier merge
// not saved since) that the file does not hold, each once. The file
// becomes the one loaded, so that the next save writes the merged table
// over it unasked unless it changed again. 0, or why the file cannot be
// read (the table then as it was).
int merge_with_person_file(const char *path);

// The files the program makes and reads beside the person file, in a folder
// that others may be able to write: each made new and private, and nothing
// read or written through a name that someone else put there.
#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

// The random letters and digits of a name create_randomly_named_file makes.
inline constexpr std::size_t RANDOM_NAME_LETTERS = 8;

// From the first byte: nobody else may read what is written.
inline constexpr mode_t PRIVATE_FILE_MODE = 0600;

// One piece of a file's bytes.
struct file_part {
    const char *bytes;
    std::size_t length;
};

// Opens the folder of path (its directory part as given, "." for a bare
// name) into *folder, and points *name at path's last part. 0 or an errno.
int open_folder_of(const char *path, int *folder, const char **name);

// Creates name in folder (a descriptor, or AT_FDCWD for a path) as a new
// file of mode 0600 (or the narrower mode given) open for writing, the mode
// set in the open call itself. O_EXCL and O_NOFOLLOW: an entry of any kind
// that is there already, a link above all, is never written through. The
// descriptor, or -1 with errno set (EEXIST: the name is taken).
int create_private_file(int folder, const char *name, mode_t mode = PRIVATE_FILE_MODE);

// The same under a name of its own, as mkstemp makes one: first when it is
// given and free, else prefix, random letters and digits, suffix, tried
// again with new ones while a name is taken, so that no set of names
// planted beforehand can stop it. The name goes to name (size bytes). The
// descriptor, or -1 with errno set.
int create_randomly_named_file(int folder, const char *first, const char *prefix,
                               const char *suffix, char *name, std::size_t size,
                               mode_t mode = PRIVATE_FILE_MODE);

// True for a folder that users other than its owner may write (group or
// others): a name in it may be changed under the program at any moment.
bool folder_is_shared(const struct stat &folder_status);

// Opens name in folder for reading only when it is a regular file of the
// user's that nobody else may write: opened once with O_NOFOLLOW, and every
// check made with fstat on the descriptor that is read. The descriptor, or
// -1 with *reason set: ELOOP (a symbolic link), NOT_A_REGULAR_FILE,
// NOT_THE_USERS_FILE, WRITABLE_BY_OTHERS (system_reason.h), or the errno
// of the open.
int open_own_file(int folder, const char *name, int *reason);

// Opens the person file's name in folder: the name looked up once, never
// followed (O_PATH, O_NOFOLLOW), every check made on that, then the very
// file looked at opened for reading, never waiting for a FIFO nor taking a
// terminal; a device is never opened (NOT_A_REGULAR_FILE). The user may
// have made it a symbolic link; in a folder that others may write, a link
// is followed only when it is the user's own (as the kernel's
// protected_symlinks has it for sticky folders): its text is read from the
// link looked at and its target opened in turn by the same rules. With
// write_refusal, the file is opened for reading and writing when the user
// may write it, else for reading with *write_refusal the reason. *status
// gets the fstat of what was opened, *named that of the name itself (the
// link, when it was one, even when its target is missing), for
// name_still_is. The descriptor, or -1 with *reason set (an errno,
// FOREIGN_LINK, NOT_A_REGULAR_FILE, REPLACED_WHILE_CHECKED).
int open_person_file_at(int folder, const char *name, int *write_refusal, struct stat *status,
                        struct stat *named, int *reason);

// True while name in folder is still the entry whose status was taken
// (device and inode), a link not followed.
bool name_still_is(int folder, const char *name, const struct stat &named);

// What a person file's name leads to, as open_person_file_at opens it
// (fstat of that open). 0 or the reason.
int person_file_status(int folder, const char *name, struct stat *status);

// Opens the person file at path for reading, as open_person_file_at does.
// The descriptor, or -1 with *reason set.
int open_person_file(const char *path, int *reason);

// The person file as a save opened it: once, before the check that it is
// the file last seen, so that the check, the attributes and the write all
// concern one file, whatever happens to its name meanwhile.
struct opened_person_file {
    int folder;
    const char *name;     // the last part of the path given
    int descriptor;       // -1: no file of that name yet
    int write_refusal;    // why the user may not write it; 0 when they may
    struct stat status;   // of what descriptor has open
    bool name_taken;      // something stands at the name (a dangling link)
    struct stat named;    // of the name itself (the link, when it was one)
    struct stat written;  // of the file the save left, once it is done
};

// Opens path's folder and the person file in it (as open_person_file_at
// has it: for writing where the user may, a link followed only by the rule).
// A name that is not there yet is no failure: the descriptor is -1. 0 or
// the reason; on failure nothing is left open.
int open_person_file_for_save(const char *path, opened_person_file *file);

void close_person_file_for_save(opened_person_file *file);

// True while the name is as it was opened: the same entry (device and
// inode, not followed), or still nothing when nothing was there.
bool name_as_opened(const opened_person_file &file);

// Writes the parts one after another. 0 or an errno.
int write_parts(int descriptor, const file_part *parts, std::size_t count);

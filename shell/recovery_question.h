// At start-up, before the title: the persons a hang-up or a break left in
// the recovery file beside the person file are offered.
#pragma once

// Remembers where the recovery file goes; when one stands there, asks
// whether to take the persons from it (Y) or keep it for the next start (N).
void ask_about_recovery_file(const char *person_file_path);

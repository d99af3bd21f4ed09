// Why a file operation failed, in words for the screen (Shift-JIS).
#pragma once

// Reasons of the program's own, beside the errno values (which are above 0).
inline constexpr int NOT_A_REGULAR_FILE = -1;
inline constexpr int LARGER_THAN_PERSON_FILE_BOUND = -2;
inline constexpr int THE_RUNNING_PROGRAM = -3;
inline constexpr int OWNER_NOT_KEPT = -4;
// A file beside the person file that someone else may have put there.
inline constexpr int FOREIGN_LINK = -5;
inline constexpr int NOT_THE_USERS_FILE = -6;
inline constexpr int WRITABLE_BY_OTHERS = -7;
inline constexpr int REPLACED_WHILE_CHECKED = -8;
// No home folder, or one whose path does not fit: the person file has none.
inline constexpr int NO_PERSON_FILE_PATH = -9;
// A UTF-8 person file with characters that Shift-JIS has no code for.
inline constexpr int CHARACTERS_WITHOUT_SHIFT_JIS = -10;
// Another user's file of several names in a folder that others may write.
inline constexpr int SEVERAL_NAMES_OF_ANOTHER_USER = -11;

// The system's own text, in English: the screen holds Shift-JIS, and a
// translated message would come in the locale's encoding.
const char *system_reason(int error);

// In Japanese for the usual causes of a failed save and for the program's
// own reasons, else the system's text.
const char *save_failure_reason(int error);

// In Japanese, why a file was not read (a recovery file passed over).
const char *read_refusal_reason(int error);

// What a failed file operation was: the same errno reads differently.
enum reason_use : unsigned char { REASON_OF_A_READ, REASON_OF_A_WRITE };

// The reason in the language of the messages outside the full screen
// (console/messages.h), as PC-98 text: the screen's own Japanese words where
// the messages are Japanese, else the system's English. One copy of each
// text: the catalogue does not repeat the Japanese.
const char *message_reason(int error, reason_use use);

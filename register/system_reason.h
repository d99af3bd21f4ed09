// Why a file operation failed, in words for the screen (Shift-JIS).
#pragma once

// The system's own text, in English: the screen holds Shift-JIS, and a
// translated message would come in the locale's encoding.
const char *system_reason(int error);

// In Japanese for the usual causes of a failed save, else the system's text.
const char *save_failure_reason(int error);

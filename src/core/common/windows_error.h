#pragma once
// Windows reports why a file operation failed as its own error code; the program words
// every cause from an errno value (file_error_text.h), so the codes are translated here.
// Built on Windows only.

namespace quelm {

// The errno value for a Windows error code (GetLastError); EIO for one without a match.
int errnoOfWindowsError(unsigned long error);

} // namespace quelm

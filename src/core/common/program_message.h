#pragma once
// How each of the programs tells the user something on standard error: one line that
// starts with who says it, the program or one of its commands,
//
//   quelm: the virtual meter could not start: ...
//   quelm-cli record: ...
//
// written in one piece, so that lines told at once from two threads do not mix.

#include <string_view>

namespace quelm {

// "PROGRAM: TEXT".
void printMessage(std::string_view program, std::string_view text);
// "PROGRAM COMMAND: TEXT".
void printMessage(std::string_view program, std::string_view command, std::string_view text);

} // namespace quelm

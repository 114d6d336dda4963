/*
 * Builds each message as one string and writes it with a single fwrite to stderr. The two-part
 * form first joins the program and the command with a space.
 */
#include "core/common/program_message.h"

#include <cstdio>
#include <string>

namespace quelm {

namespace {

void printLine(std::string_view source, std::string_view text) {
    std::string line;
    // The three extra bytes are ": " and the newline.
    line.reserve(source.size() + text.size() + 3);
    line.append(source).append(": ").append(text).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

void printMessage(std::string_view program, std::string_view text) {
    printLine(program, text);
}

void printMessage(std::string_view program, std::string_view command, std::string_view text) {
    std::string source(program);
    source.append(" ").append(command);
    printLine(source, text);
}

} // namespace quelm

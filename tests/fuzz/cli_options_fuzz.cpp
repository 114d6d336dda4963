// libFuzzer harness: any words on quelm-cli's command line, read by every command the way
// main hands them on, without running the command. The words cross into Qt without losing a
// byte, and each command ends its reading with the work it was asked for, a usage error, or
// (only when asked for) its help; never a crash or undefined behaviour.
//
// Input: the words, each ended by a NUL byte as in argv (the last one need not be).

#include "cli/commands.h"

#include "qt/common/filesystem_path_qt.h"

#include "support/temp_dir.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quelm {
namespace {

constexpr const char* kProgram = "quelm-cli";

// The application the commands expect, with a home of its own: a command that falls back to
// the documents folder makes it, and the fuzzer's own home stays as it was.
void makeApplication() {
    static const test::TempDir home;
    static int argc = 1;
    static char program[] = "quelm-cli";
    static char* argv[] = {program, nullptr};
    static const std::unique_ptr<QCoreApplication> app = [] {
        qputenv("HOME", QByteArray::fromStdString(home.path().string()));
        qunsetenv("XDG_DOCUMENTS_DIR");
        qunsetenv("XDG_CONFIG_HOME");
        return std::make_unique<QCoreApplication>(argc, argv);
    }();
}

std::vector<std::string> wordsOf(std::span<const std::uint8_t> input) {
    std::vector<std::string> words;
    std::string word;
    for (std::uint8_t byte : input) {
        if (byte == 0) {
            words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(static_cast<char>(byte));
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// A necessary sign of a request for help: an option word with an "h" in it ("-h", "--help",
// or "h" among short options given together).
bool mayAskForHelp(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word.starts_with('-') && word.find('h') != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What main hands a command: its arguments as read from argv, program name first.
QStringList argumentsFor(const char* command, const std::vector<std::string>& words) {
    std::vector<std::string> argvWords{kProgram, command};
    argvWords.insert(argvWords.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : argvWords) {
        argv.push_back(word.data());
    }
    const QStringList arguments = programArguments(static_cast<int>(argv.size()), argv.data());
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (toFilesystemPath(arguments[i]).native() != argvWords[static_cast<std::size_t>(i)]) {
            std::abort(); // a file name would name another file
        }
    }
    return arguments;
}

void replay(std::span<const std::uint8_t> input) {
    makeApplication();
    const std::vector<std::string> words = wordsOf(input);
    for (const cli::Command& command : cli::kCommands) {
        const cli::ParsedCommand parsed = command.parse(argumentsFor(command.name, words));
        if (parsed.readyToRun() || parsed.endStatus() == cli::kExitUsage) {
            continue;
        }
        const bool afterHelp =
            parsed.endStatus() == cli::kExitOk || parsed.endStatus() == cli::kExitFailure;
        if (!afterHelp || !mayAskForHelp(words)) {
            std::abort();
        }
    }
}

} // namespace
} // namespace quelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quelm::replay(std::span(data, size));
    return 0;
}

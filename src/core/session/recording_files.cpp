#include "core/session/recording_files.h"

#include "core/files/data_file.h"
#include "core/files/save_paths.h"

#include <algorithm>
#include <string>

namespace quelm {

namespace {

using NativeText = std::filesystem::path::string_type;
using NativeChar = NativeText::value_type;

// Above this many digits a number does not fit an int: no name of ours.
constexpr std::size_t kMostNumberDigits = 9;
constexpr int kDecimalBase = 10;

NativeText nativeOf(const std::string& ascii) {
    return std::filesystem::path(ascii).native();
}

const NativeText& dataExtension() {
    static const NativeText extension = nativeOf(std::string(".") + kDataFileExtension);
    return extension;
}

NativeText withoutDataExtension(NativeText text) {
    if (text.ends_with(dataExtension())) {
        text.resize(text.size() - dataExtension().size());
    }
    return text;
}

std::string paddedNumber(int number) {
    std::string digits = std::to_string(number);
    const auto width = static_cast<std::size_t>(RecordingFiles::kNumberDigits);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

// The number of "<stem>-NNNN.RavDat" or "<stem>-NNNN.csv"; 0 for any other name.
int numberInName(const NativeText& name, const NativeText& stemAndDash) {
    if (!name.starts_with(stemAndDash)) {
        return 0;
    }
    NativeText rest = name.substr(stemAndDash.size());
    bool hadExtension = false;
    for (const NativeText& extension : {dataExtension(), nativeOf(kExportExtension)}) {
        if (!hadExtension && rest.ends_with(extension)) {
            rest.resize(rest.size() - extension.size());
            hadExtension = true;
        }
    }
    const bool digitsOnly = std::all_of(rest.begin(), rest.end(), [](NativeChar c) {
        return c >= NativeChar('0') && c <= NativeChar('9');
    });
    if (!hadExtension || !digitsOnly ||
        rest.size() < static_cast<std::size_t>(RecordingFiles::kNumberDigits) ||
        rest.size() > kMostNumberDigits) {
        return 0;
    }
    int number = 0;
    for (const NativeChar c : rest) {
        number = number * kDecimalBase + static_cast<int>(c - NativeChar('0'));
    }
    return number;
}

} // namespace

RecordingFiles::RecordingFiles(std::filesystem::path path, bool numbered, int samplesPerFile,
                               std::int64_t target, int firstNumber)
    : path_(std::move(path)), numbered_(numbered), samplesPerFile_(samplesPerFile), target_(target),
      number_(firstNumber) {}

RecordingFiles RecordingFiles::oneFile(std::filesystem::path dataPath, std::int64_t target) {
    return RecordingFiles(std::move(dataPath), false, kMostSamplesPerFile, target, kFirstNumber);
}

RecordingFiles RecordingFiles::numbered(std::filesystem::path given, int samplesPerFile,
                                        std::int64_t target, int firstNumber) {
    return RecordingFiles(std::move(given), true,
                          std::clamp(samplesPerFile, kFewestSamplesPerFile, kMostSamplesPerFile),
                          target, firstNumber);
}

bool RecordingFiles::fitsOneFile(std::int64_t target) {
    return target > 0 && target <= kMostSamplesPerFile;
}

std::filesystem::path RecordingFiles::numberedPath(const std::filesystem::path& given, int number) {
    // Native text, so that a name in any bytes keeps them.
    std::filesystem::path path(withoutDataExtension(given.native()));
    path += "-" + paddedNumber(number) + "." + kDataFileExtension;
    return path;
}

int RecordingFiles::numberAfterTaken(const std::filesystem::path& given,
                                     const std::vector<std::filesystem::path>& names) {
    const NativeText stemAndDash = withoutDataExtension(given.filename().native()) + nativeOf("-");
    int highest = kFirstNumber - 1;
    for (const std::filesystem::path& name : names) {
        highest = std::max(highest, numberInName(name.filename().native(), stemAndDash));
    }
    return highest + 1;
}

RecordingFiles::Next RecordingFiles::committed(int samplesInFile) {
    ++recorded_;
    if (targetReached()) {
        return Next::End;
    }
    return samplesInFile >= samplesPerFile_ ? Next::NextFile : Next::Record;
}

void RecordingFiles::nextFile() {
    ++number_;
}

std::filesystem::path RecordingFiles::current() const {
    return numbered_ ? numberedPath(path_, number_) : path_;
}

} // namespace quelm

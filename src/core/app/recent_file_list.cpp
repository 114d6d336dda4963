/*
 * Keeps the recent-file entries unique and newest first, and builds the menu texts from them. Each
 * text shows the file's name alone, or its full entry where another entry shares that name.
 */
#include "core/app/recent_file_list.h"

#include "core/common/file_name_text.h"
#include "core/common/value_format.h"

#include <algorithm>

namespace quelm {

namespace {

constexpr char kMnemonicMark = '&';

std::string fileNameOf(const std::string& entry) {
    // The entry's bytes are turned into a path and back, so the name comes out in the same byte
    // encoding as the entries.
    const std::filesystem::path path = pathFromText(decodeFileNameBytes(entry));
    return encodeFileNameText(pathToText(path.filename()));
}

std::string withMnemonicMarksDoubled(const std::string& text) {
    std::string doubled;
    for (const char c : text) {
        if (c == kMnemonicMark) {
            doubled += kMnemonicMark;
        }
        doubled += c;
    }
    return doubled;
}

} // namespace

void RecentFileList::add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Erasing before inserting means a repeated path moves to the top rather than appearing twice.
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), path);
    // Trimming drops the oldest entries at the end.
    if (entries_.size() > maxEntries_) {
        entries_.resize(maxEntries_);
    }
}

void RecentFileList::remove(const std::string& path) {
    std::erase(entries_, path);
}

void RecentFileList::assign(const std::vector<std::string>& paths) {
    entries_.clear();
    // Walking backwards leaves the first path on top. Where a path repeats, its earliest position
    // wins, and only the first maxEntries paths survive the trimming.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        add(*it);
    }
}

std::vector<std::string> recentFileMenuTexts(const RecentFileList& list) {
    std::vector<std::string> names;
    for (const std::string& entry : list.entries()) {
        names.push_back(fileNameOf(entry));
    }
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // When two entries share a file name, both show their full entry.
        const bool nameShared = std::count(names.begin(), names.end(), names[i]) > 1;
        const std::string& shown = nameShared ? list.entries()[i] : names[i];
        // The third entry "a&b.RavDat" becomes "&3 a&&b.RavDat"; the number's own "&" stays
        // single.
        texts.push_back(kMnemonicMark + fmt::printfInt("%d", static_cast<int>(i) + 1) + " " +
                        withMnemonicMarksDoubled(shown));
    }
    return texts;
}

} // namespace quelm

#pragma once
// The list of recently used data files kept in the program's profile: most
// recent first, each file once, at most a fixed number of entries. A data file
// opened (the "Graph" window loaded it) or saved goes to the top; one that is no
// longer there when chosen leaves the list.
//
// An entry is a file name's bytes (UTF-8 where they are text); the profile keeps it as
// text without losing a byte (common/file_name_text.h).

#include <cstddef>
#include <string>
#include <vector>

namespace quelm {

class RecentFileList {
public:
    static constexpr std::size_t kDefaultSize = 4;

    explicit RecentFileList(std::size_t maxEntries = kDefaultSize) : maxEntries_(maxEntries) {}

    // Puts the file at the top; an entry already present moves up rather than repeating.
    void add(const std::string& path);
    // Takes the file off the list; the entries after it move up. Nothing for a file not listed.
    void remove(const std::string& path);

    // Replaces the entries, e.g. from the stored profile; empty texts are skipped.
    void assign(const std::vector<std::string>& paths);

    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t maxEntries() const { return maxEntries_; }

private:
    std::size_t maxEntries_;
    std::vector<std::string> entries_;
};

// The File menu's texts of the entries, in order: "&1 run.RavDat", numbered from 1; the
// file's name alone, or its whole path where another entry has the same name; an "&" of
// either doubled, so the menu shows it rather than taking it for a key.
std::vector<std::string> recentFileMenuTexts(const RecentFileList& list);

} // namespace quelm

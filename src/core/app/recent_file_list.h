#pragma once
// The list of recently used data files kept in the program's profile: most
// recent first, each file once, at most a fixed number of entries.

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

    // Replaces the entries, e.g. from the stored profile; empty texts are skipped.
    void assign(const std::vector<std::string>& paths);

    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t maxEntries() const { return maxEntries_; }

private:
    std::size_t maxEntries_;
    std::vector<std::string> entries_;
};

} // namespace quelm

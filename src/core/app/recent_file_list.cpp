#include "core/app/recent_file_list.h"

#include <algorithm>

namespace quelm {

void RecentFileList::add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > maxEntries_) {
        entries_.resize(maxEntries_);
    }
}

void RecentFileList::assign(const std::vector<std::string>& paths) {
    entries_.clear();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        add(*it);
    }
}

} // namespace quelm

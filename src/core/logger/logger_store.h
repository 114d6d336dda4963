#pragma once
// The table of loaded recordings behind the "Graph" window's list, and the
// flags the window shares with the main frame.

#include "core/common/recording.h"

#include <array>
#include <string>
#include <vector>

namespace quelm {

// Flags the main frame and the "Graph" window share.
struct LoggerFlags {
    // The "Graph" window exists.
    bool loggerOpen = false;
    // The window has painted; File > Open stays disabled while set.
    bool loggerShown = false;
    // A freshly loaded record waits in the shown record to join the store.
    bool recordPending = false;
};

// The four texts of one list row: "Set", "Time", "Sampling Rate", "Nums".
using LoggerRowTexts = std::array<std::string, 4>;

class LoggerStore {
public:
    // Records listed at most; the 101st load starts the list again.
    static constexpr int kCapacity = 100;
    static constexpr int kEmpty = -1;

    int lastIndex() const { return static_cast<int>(slots_.size()) - 1; }
    int selectedIndex() const { return selectedIndex_; }
    bool empty() const { return slots_.empty(); }
    // A listed record, 0 to lastIndex().
    const Recording& slot(int index) const;

    // The append step: copies the shown record into the next slot (slot 0 again
    // after slot 99). True when the list must be emptied first because the store
    // started again.
    bool append(const Recording& shown);

    // Copies a listed record into the shown record. False, changing nothing,
    // for a row that is not listed.
    bool pick(int row, Recording& shown);

    // Closing the window empties the store and lets its records go.
    void clear();

    // The list row of a listed record.
    LoggerRowTexts rowTexts(int index) const;

private:
    // Only the listed records: a store that starts again lets the older ones go
    // with the rows that showed them.
    std::vector<Recording> slots_;
    int selectedIndex_ = kEmpty;
};

} // namespace quelm

#pragma once
// What a running `quelm-cli record` has journaled so far, read from outside as recovery
// reads it. The journal is flushed at every commit, before anything is shown, so the tests
// wait on it rather than on what the recorder prints.

#include "core/formats/recording_journal.h"

#include <QProcess>

#include <chrono>
#include <filesystem>
#include <vector>

namespace quelm::test {

// The recordings the journals in `folder` hold now, in the order of the journals' names;
// a journal that holds no whole sample yet counts as empty.
inline std::vector<Recording> journaledRecordings(const std::filesystem::path& folder) {
    std::vector<Recording> recordings;
    for (const std::filesystem::path& journal : journalFiles(folder)) {
        const JournalReadResult read = readJournal(journal);
        recordings.push_back(read.ok() ? read.recording : Recording{});
    }
    return recordings;
}

// Waits while `recorder` runs until `folder` holds `journals` journals of at least
// `samples` samples each; returns their recordings then, or nothing after `timeout` or
// once the recorder has ended.
inline std::vector<Recording>
waitForJournaled(const std::filesystem::path& folder, std::size_t journals, std::size_t samples,
                 QProcess& recorder,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
    constexpr int kPollMs = 50;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<Recording> recordings = journaledRecordings(folder);
        std::size_t ready = 0;
        for (const Recording& recording : recordings) {
            ready += recording.samples.size() >= samples ? 1 : 0;
        }
        if (recordings.size() == journals && ready == journals) {
            return recordings;
        }
        if (recorder.state() == QProcess::NotRunning || recorder.waitForFinished(kPollMs)) {
            return {};
        }
    }
    return {};
}

} // namespace quelm::test

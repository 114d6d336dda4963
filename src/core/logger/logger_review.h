#pragma once
// Everything the "Graph" window reads and changes, held outside the window so
// that it outlives it: the store of loaded records, the shown record, the
// shared flags, the channel choice, the zoom and the graph's tables.

#include "core/common/status.h"
#include "core/logger/logger_graph_layout.h"
#include "core/logger/logger_store.h"
#include "core/logger/logger_zoom.h"
#include "core/realtime/channel_statistics.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/y_scale.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quelm {

class LoggerReview {
public:
    LoggerStore& store() { return store_; }
    const LoggerStore& store() const { return store_; }
    // The record the graph draws, reads out and prints. Its Y axis is the graph's.
    Recording& shown() { return shown_; }
    const Recording& shown() const { return shown_; }
    LoggerFlags& flags() { return flags_; }
    const LoggerFlags& flags() const { return flags_; }
    GraphChannels& show() { return show_; }
    const GraphChannels& show() const { return show_; }
    LoggerZoom& zoom() { return zoom_; }
    const LoggerZoom& zoom() const { return zoom_; }
    LoggerGraphLayout& layout() { return layout_; }
    const LoggerGraphLayout& layout() const { return layout_; }

    // The append step of a paint: a pending record joins the store. Returns
    // the slot it went to; `restarted` says the list must be emptied first.
    struct Appended {
        int row = 0;
        bool restarted = false;
    };
    std::optional<Appended> appendPending();
    // The load command, before its file is chosen: false when the window is
    // not open; otherwise the zoom goes back to the full view.
    bool beginLoad();
    // Reads a data file. A good one becomes the shown record and is appended
    // at the next paint; anything else leaves the shown record as it was. An
    // empty path (the user cancelled) does nothing. A failure says why the file
    // was not taken, for the user.
    Status load(const std::filesystem::path& path);

    // The end of every paint.
    void paintDone() { flags_.recordPending = false; }

    // A double-click on a list row: shows that record with its own Y axis
    // and returns to the full view. False, changing nothing, for a row that
    // is not listed.
    bool pick(int row);

    // The Y Axis dialog's OK, as list positions; applies to the shown record only.
    void applyYAxis(YAxisIndices selection);

    // The level the graph shows: 0 in the full view, else the zoom's depth.
    int shownLevel() const { return zoom_.fullView() ? 0 : zoom_.depth(); }
    // The samples of the shown record on screen at the last paint: all of them in the full
    // view, those inside the plot's columns when zoomed; none while nothing is listed.
    SampleSpan visibleSamples() const;
    // Their statistics, in the units the record is shown in.
    StretchStatistics visibleStatistics() const;
    // The Y axis that shows the shown channels' readings among them whole
    // (core/realtime/y_axis_fit.h), or why there is none.
    Result<YAxisIndices> yAxisFit() const;

    // The shown record as its data file holds it (the Y Axis dialog changes only what is
    // shown), with that file; none while no record is shown.
    struct ShownFile {
        std::filesystem::path file;
        Recording recording;
    };
    std::optional<ShownFile> shownFile() const;
    bool showsFile() const { return flags_.recordPending || shownSlot_.has_value(); }

    // The window closes: flags cleared, zoom reset, store emptied. The channel
    // choice stays.
    void close();

private:
    LoggerStore store_;
    Recording shown_;
    LoggerFlags flags_;
    GraphChannels show_;
    LoggerZoom zoom_;
    LoggerGraphLayout layout_;
    // The file of the record waiting to be appended, and of each listed record.
    std::filesystem::path pendingFile_;
    std::vector<std::filesystem::path> slotFiles_;
    // The listed record shown; none before one is.
    std::optional<int> shownSlot_;
};

} // namespace quelm

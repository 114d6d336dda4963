// quelm-cli render: the "Graph" window's picture of a data file, as a PNG.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/saved_file_input.h"

#include "core/common/program_message.h"
#include "core/logger/logger_review.h"
#include "core/realtime/y_scale.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/png_file_qt.h"
#include "qt/logger/logger_graph_draw.h"

#include <QImage>
#include <QPainter>

#include <optional>

namespace quelm::cli {

namespace {

// The plot needs room inside its margins; larger pictures are refused as a mistake.
constexpr QSize kMinSize(kLoggerPlotLeftInset + kLoggerPlotRightInset + 1,
                         kLoggerPlotTopInset + kLoggerPlotBottomInset + 1);
// Each side may be at most 8192, so the largest picture, 8192 by 8192 RGB32 pixels at 4 bytes
// each, takes 268,435,456 bytes (256 MiB).
constexpr int kMaxSide = 8192;
// The "Graph" window's client area.
constexpr int kDefaultWidth = 946;
// Together with kDefaultWidth this gives 946x598 when --size is not given.
constexpr int kDefaultHeight = 598;

// Unset optionals leave the review's channel choice and the recording's own Y gain and offset as
// they are after loading.
struct RenderRequest {
    QString file;
    std::filesystem::path out;
    QSize size{kDefaultWidth, kDefaultHeight};
    std::optional<GraphChannels> show;
    std::optional<int> gain;
    std::optional<int> offset;
};

class RenderOptions {
public:
    explicit RenderOptions(CommandLine& line) {
        line.addArgument("FILE", "The data file (.RavDat).");
        for (const QCommandLineOption* option : {&out_, &size_, &show_, &gain_, &offset_}) {
            line.addOption(*option);
        }
    }

    Result<RenderRequest> read(const CommandLine& line) const {
        // --output is required; without it read fails before any other option is examined.
        if (const Status given = line.require({out_}); !given) {
            return given;
        }
        RenderRequest request;
        request.file = line.argument(0);
        request.out = toFilesystemPath(line.value(out_));
        if (line.isSet(size_)) {
            // Both sides must lie between kMinSize's and kMaxSide; an out-of-range or malformed
            // value becomes a usage error.
            const Result<QSize> size = pictureSize("--size", line.value(size_), kMinSize, kMaxSide);
            if (!size) {
                return size.status();
            }
            request.size = size.value();
        }
        if (line.isSet(show_)) {
            const Result<GraphChannels> show = shownChannels(line.value(show_));
            if (!show) {
                return show.status();
            }
            request.show = show.value();
        }
        if (line.isSet(gain_)) {
            // Only a number listed in kYGainTable passes, the same list the option's help prints
            // through numberList.
            const Result<int> gain = listedNumber("--y-gain", line.value(gain_), kYGainTable);
            if (!gain) {
                return gain.status();
            }
            request.gain = gain.value();
        }
        if (line.isSet(offset_)) {
            const Result<int> offset =
                listedNumber("--y-offset", line.value(offset_), kYOffsetTable);
            if (!offset) {
                return offset.status();
            }
            request.offset = offset.value();
        }
        return request;
    }

private:
    QCommandLineOption out_ = outputOption("The PNG file to write.", "OUT.png");
    QCommandLineOption size_{"size",
                             QString("Client area in pixels (default %1x%2, the window's).")
                                 .arg(kDefaultWidth)
                                 .arg(kDefaultHeight),
                             "WxH"};
    QCommandLineOption show_ = shownChannelsOption();
    QCommandLineOption gain_{
        "y-gain", "Value per division instead of the file's: " + numberList(kYGainTable) + ".",
        "G"};
    QCommandLineOption offset_{
        "y-offset",
        "Bottom grid line in divisions instead of the file's: " + numberList(kYOffsetTable) + ".",
        "O"};
};

// The window's first paint after the load: the record joins the store and is shown, with
// the channels and the Y axis asked for.
void loadAsTheWindowDoes(Recording recording, const RenderRequest& request, LoggerReview& review) {
    // The channel choice is set before the recording is stored and appended, matching the window's
    // order on load.
    if (request.show) {
        review.show() = *request.show;
    }
    review.shown() = std::move(recording);
    // recordPending marks the newly shown recording so that appendPending takes it into the store;
    // its result is not used.
    review.flags().recordPending = true;
    (void)review.appendPending();
    YAxis& axis = review.shown().yAxis;
    // The overrides are applied to the shown recording after appendPending, and each falls back to
    // the value the file brought when not given.
    axis.yGain = request.gain.value_or(axis.yGain);
    axis.yOffset = request.offset.value_or(axis.yOffset);
}

QImage paintGraph(LoggerReview& review, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    LoggerGraphPainter graph;
    (void)graph.paint(painter, size, review.shown(), false, review.show(), review.zoom(),
                      review.layout());
    return image;
}

int render(const RenderRequest& request) {
    auto recording = readSavedFile(request.file);
    // readSavedFile has already printed what is wrong, so only the exit status is returned here.
    if (!recording) {
        return kExitFailure;
    }
    LoggerReview review;
    loadAsTheWindowDoes(std::move(*recording), request, review);
    // A write failure is told under "render" and gives exit 1; the picture is drawn before any
    // output file is created.
    const Status written = savePngFile(paintGraph(review, request.size), request.out);
    if (!written) {
        printMessage(kProgramName, "render", written.reason());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

ParsedCommand parseRender(const QStringList& arguments) {
    CommandLine line("render",
                     "Draws the \"Graph\" window's graph of a data file as it looks right after "
                     "the file is loaded (full view, no cursor) into a PNG file. A file that is "
                     "not a data file prints its name and \"Invalid Format!\" on standard "
                     "error, other damage its name and what is wrong; both exit with status 1.");
    const RenderOptions options(line);
    // Help or a parse error ends the command here, before the data file is opened.
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<RenderRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    // The closure owns its copy of the request, so rendering happens only when the caller runs it.
    return ParsedCommand::ready([request = request.value()] { return render(request); });
}

} // namespace quelm::cli

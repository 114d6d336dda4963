// quelm-cli render: the "Graph" window's picture of a data file, as a PNG.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/saved_file_input.h"

#include "core/logger/logger_review.h"
#include "core/realtime/y_scale.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/png_file_qt.h"
#include "qt/logger/logger_graph_draw.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace quelm::cli {

namespace {

// The plot needs room inside its margins; larger pictures are refused as a mistake.
constexpr int kMinWidth = kLoggerPlotLeftInset + kLoggerPlotRightInset + 1;
constexpr int kMinHeight = kLoggerPlotTopInset + kLoggerPlotBottomInset + 1;
constexpr int kMaxSide = 8192;
// The "Graph" window's client area.
constexpr int kDefaultWidth = 946;
constexpr int kDefaultHeight = 598;

std::optional<QSize> parseSize(const QString& text) {
    const QStringList parts = text.toLower().split('x');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool okW = false;
    bool okH = false;
    const int w = parts[0].toInt(&okW);
    const int h = parts[1].toInt(&okH);
    if (!okW || !okH || w < kMinWidth || h < kMinHeight || w > kMaxSide || h > kMaxSide) {
        return std::nullopt;
    }
    return QSize(w, h);
}

template <std::size_t N>
std::optional<int> parseTableValue(const QString& text, const std::array<int, N>& table) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || std::find(table.begin(), table.end(), v) == table.end()) {
        return std::nullopt;
    }
    return v;
}

template <std::size_t N> QString listOf(const std::array<int, N>& table) {
    QStringList values;
    for (int v : table) {
        values << QString::number(v);
    }
    return values.join(", ");
}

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
        if (const Status given = line.require({out_}); !given) {
            return given.failure();
        }
        RenderRequest request;
        request.file = line.argument(0);
        request.out = toFilesystemPath(line.value(out_));
        if (line.isSet(size_)) {
            const auto size = parseSize(line.value(size_));
            if (!size) {
                return usage(QString("--size takes WxH, from %1x%2 to %3x%3.")
                                 .arg(kMinWidth)
                                 .arg(kMinHeight)
                                 .arg(kMaxSide));
            }
            request.size = *size;
        }
        if (line.isSet(show_)) {
            const Result<GraphChannels> show = shownChannels(line.value(show_));
            if (!show) {
                return show.failure();
            }
            request.show = show.value();
        }
        if (line.isSet(gain_) &&
            !(request.gain = parseTableValue(line.value(gain_), kYGainTable))) {
            return usage("--y-gain takes one of " + listOf(kYGainTable) + ".");
        }
        if (line.isSet(offset_) &&
            !(request.offset = parseTableValue(line.value(offset_), kYOffsetTable))) {
            return usage("--y-offset takes one of " + listOf(kYOffsetTable) + ".");
        }
        return request;
    }

private:
    static Failure usage(const QString& message) { return Status::failure(message.toStdString()); }

    QCommandLineOption out_{{"o", "output"}, "The PNG file to write.", "OUT.png"};
    QCommandLineOption size_{"size",
                             QString("Client area in pixels (default %1x%2, the window's).")
                                 .arg(kDefaultWidth)
                                 .arg(kDefaultHeight),
                             "WxH"};
    QCommandLineOption show_ = shownChannelsOption();
    QCommandLineOption gain_{
        "y-gain", "Value per division instead of the file's: " + listOf(kYGainTable) + ".", "G"};
    QCommandLineOption offset_{
        "y-offset",
        "Bottom grid line in divisions instead of the file's: " + listOf(kYOffsetTable) + ".", "O"};
};

// The window's first paint after the load: the record joins the store and is shown, with
// the channels and the Y axis asked for.
void loadAsTheWindowDoes(Recording recording, const RenderRequest& request, LoggerReview& review) {
    if (request.show) {
        review.show() = *request.show;
    }
    review.shown() = std::move(recording);
    review.flags().recordPending = true;
    (void)review.appendPending();
    YAxis& axis = review.shown().yAxis;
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
    if (!recording) {
        return kExitFailure;
    }
    LoggerReview review;
    loadAsTheWindowDoes(std::move(*recording), request, review);
    const Status written = savePngFile(paintGraph(review, request.size), request.out);
    if (!written) {
        std::fprintf(stderr, "quelm-cli render: %s\n", written.reason().c_str());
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
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<RenderRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    return ParsedCommand::ready([request = request.value()] { return render(request); });
}

} // namespace quelm::cli

// quelm-cli render: the "Graph" window's picture of a data file, as a PNG.

#include "cli/commands.h"
#include "cli/saved_file_input.h"

#include "core/logger/logger_review.h"
#include "core/realtime/y_scale.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/png_file_qt.h"
#include "qt/logger/logger_graph_draw.h"

#include <QCommandLineParser>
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

std::optional<GraphChannels> parseShow(const QString& text) {
    GraphChannels show{false, false, false, false};
    for (const QString& name : text.split(',')) {
        const QString n = name.trimmed().toLower();
        if (n == "airt") {
            show.airT = true;
        } else if (n == "irt") {
            show.irT = true;
        } else if (n == "airv") {
            show.airV = true;
        } else if (n == "flow") {
            show.flow = true;
        } else {
            return std::nullopt;
        }
    }
    return show;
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

int usage(const QString& message) {
    std::fprintf(stderr, "quelm-cli render: %s\n", qPrintable(message));
    return kExitUsage;
}

} // namespace

int runRender(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Draws the \"Graph\" window's graph of a data file as it looks right after the file is "
        "loaded (full view, no cursor) into a PNG file. A file that is not a data file prints "
        "\"Invalid Format!\" on standard error, other damage prints what is wrong; both exit "
        "with status 1.");
    parser.addPositionalArgument("render", "The command.");
    parser.addPositionalArgument("FILE", "The data file (.RavDat).");
    const QCommandLineOption outOption({"o", "output"}, "The PNG file to write.", "OUT.png");
    const QCommandLineOption sizeOption(
        "size", "Client area in pixels (default 946x598, the window's).", "WxH");
    const QCommandLineOption showOption(
        "show", "Channels to draw (default all): any of airt, irt, airv, flow.", "LIST");
    const QCommandLineOption gainOption(
        "y-gain", "Value per division instead of the file's: " + listOf(kYGainTable) + ".", "G");
    const QCommandLineOption offsetOption(
        "y-offset",
        "Bottom grid line in divisions instead of the file's: " + listOf(kYOffsetTable) + ".", "O");
    parser.addOptions({outOption, sizeOption, showOption, gainOption, offsetOption});
    if (!parseArguments(parser, arguments, "render")) {
        return kExitUsage;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        return usage("give one FILE");
    }
    if (!parser.isSet(outOption)) {
        return usage("give the output file with -o OUT.png");
    }
    QSize size(946, 598);
    if (parser.isSet(sizeOption)) {
        const auto parsed = parseSize(parser.value(sizeOption));
        if (!parsed) {
            return usage(QString("--size takes WxH, from %1x%2 to %3x%3")
                             .arg(kMinWidth)
                             .arg(kMinHeight)
                             .arg(kMaxSide));
        }
        size = *parsed;
    }
    LoggerReview review;
    if (parser.isSet(showOption)) {
        const auto parsed = parseShow(parser.value(showOption));
        if (!parsed) {
            return usage("--show takes a list of airt, irt, airv and flow");
        }
        review.show() = *parsed;
    }
    std::optional<int> gain;
    std::optional<int> offset;
    if (parser.isSet(gainOption) &&
        !(gain = parseTableValue(parser.value(gainOption), kYGainTable))) {
        return usage("--y-gain takes one of " + listOf(kYGainTable));
    }
    if (parser.isSet(offsetOption) &&
        !(offset = parseTableValue(parser.value(offsetOption), kYOffsetTable))) {
        return usage("--y-offset takes one of " + listOf(kYOffsetTable));
    }

    auto recording = readSavedFile(positional[1]);
    if (!recording) {
        return kExitFailure;
    }
    // The window's first paint after the load: the record joins the store and is shown.
    review.shown() = std::move(*recording);
    review.flags().recordPending = true;
    (void)review.appendPending();
    YAxis& axis = review.shown().yAxis;
    axis.yGain = gain.value_or(axis.yGain);
    axis.yOffset = offset.value_or(axis.yOffset);

    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    LoggerGraphPainter graph;
    (void)graph.paint(painter, size, review.shown(), false, review.show(), review.zoom(),
                      review.layout());
    painter.end();
    const Status written = savePngFile(image, toFilesystemPath(parser.value(outOption)));
    if (!written) {
        std::fprintf(stderr, "quelm-cli render: %s\n", written.reason().c_str());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quelm::cli

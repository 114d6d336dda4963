/*
 * Lays out and draws the Traverse Report page at any resolution, turning millimetres and points
 * into device pixels through PageScale. paintTraverseReport works down the page: title and rule,
 * two columns of notes and assumptions, the cross-section beside the results, budget and point
 * counts, then warnings and a points table that takes the remaining height. Each helper takes a
 * top y and returns the y below what it drew. Each block starts below the taller of the columns
 * above it. The painter's state is saved and restored around the whole page.
 */
#include "qt/traverse/traverse_report_draw.h"

#include "core/common/local_time.h"
#include "core/common/value_format.h"
#include "core/traverse/traverse_text.h"
#include "qt/traverse/traverse_section_draw.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace quelm {

using fmt::printfValue;

namespace {

constexpr qreal kMillimetresPerInch = 25.4;
constexpr qreal kPointsPerInch = 72.0;
constexpr qreal kTitlePoints = 16.0;
constexpr qreal kHeadingPoints = 10.5;
constexpr qreal kTextPoints = 8.5;
constexpr qreal kTablePoints = 7.5;
constexpr qreal kSmallestTablePoints = 5.0;
constexpr qreal kLineSpacing = 1.35;
constexpr qreal kSectionShare = 0.42; // of the page's width, for the cross-section
constexpr qreal kGapMm = 4.0;
constexpr int kMostTableColumns = 2;
const char* const kFontFamily = "Arial";

// Converts physical sizes for one device. At 600 dpi, 4 mm is 4 × 600 / 25.4 ≈ 94.5 pixels, and
// 8.5-point type is 8.5 × 600 / 72 ≈ 70.8, rounded to 71 pixels.
struct PageScale {
    qreal dotsPerInch;
    qreal mm(qreal millimetres) const { return millimetres * dotsPerInch / kMillimetresPerInch; }
    QFont font(qreal points, bool bold = false) const {
        QFont f(QString::fromLatin1(kFontFamily));
        // A pixel size ties the type to the given dotsPerInch rather than the device's own; it is
        // at least 1 pixel.
        f.setPixelSize(std::max(1, qRound(points * dotsPerInch / kPointsPerInch)));
        f.setBold(bold);
        return f;
    }
};

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Label and value rows from `top`, a long value wrapped within its column; returns the y
// below the last.
qreal drawRows(QPainter& painter, const PageScale& scale, const std::vector<TextRow>& rows,
               qreal left, qreal labelWidth, qreal top, qreal width) {
    painter.setFont(scale.font(kTextPoints));
    const QFontMetricsF metrics(painter.font());
    const qreal lineHeight = metrics.height() * kLineSpacing;
    const qreal valueWidth = width - labelWidth;
    qreal y = top;
    for (const TextRow& row : rows) {
        // Measures the value wrapped to its column width; the zero height only sets the starting
        // box, and the returned height covers every wrapped line.
        const QRectF wrapped =
            metrics.boundingRect(QRectF(0, 0, valueWidth, 0), Qt::TextWordWrap, text(row.value));
        // One line's spacing plus whatever wrapping adds. A value that wraps to three lines of
        // font height h gets 3h + 0.35h; a one-line value gets exactly the line height.
        const qreal height = std::max(lineHeight, wrapped.height() + lineHeight - metrics.height());
        // The label is one line tall at the row's top, while the value gets the full row height.
        painter.drawText(QRectF(left, y, labelWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         text(row.label));
        painter.drawText(QRectF(left + labelWidth, y, valueWidth, height),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text(row.value));
        y += height;
    }
    return y;
}

qreal drawHeading(QPainter& painter, const PageScale& scale, const QString& heading, qreal left,
                  qreal top, qreal width) {
    painter.setFont(scale.font(kHeadingPoints, true));
    const qreal height = QFontMetricsF(painter.font()).height() * kLineSpacing;
    painter.drawText(QRectF(left, top, width, height), Qt::AlignLeft | Qt::AlignVCenter, heading);
    return top + height;
}

std::vector<TextRow> noteRows(const TraverseJob& job, const QString& printedAt) {
    const TraverseNotes& notes = job.notes;
    std::vector<TextRow> rows{
        {"Site", notes.site},
        {"System or duct", notes.system},
        {"Technician", notes.technician},
        {"Duct", ductText(job.plan.request.duct)},
        {"Method", methodLabel(job.plan.request.duct.shape, job.plan.request.method)},
        {"Plan", std::to_string(job.plan.lines) + " lines \u00d7 " +
                     std::to_string(job.plan.pointsPerLine) + " points, port offset " +
                     printfValue("%g mm", job.plan.request.duct.portOffsetMm)},
        {"Printed", printedAt.toStdString()},
        {"Units", "velocity m/s, temperature \u00b0C, depth mm (in)"},
    };
    // The first point with any reading gives the measured time, inserted after Technician as the
    // fourth row. A job with no readings has no Measured row.
    for (const PointRecord& point : job.points) {
        if (!point.readings.empty()) {
            rows.insert(rows.begin() + 3, {"Measured", formatLocalTime(point.readings.front().time,
                                                                       kDateMinuteFormat)});
            break;
        }
    }
    return rows;
}

constexpr std::array kTableHeads{"#",        "Line", "Pt",      "Depth mm", "n",
                                 "Mean m/s", "SD",   "\u00b0C", "State"};
// The widths are shares of one table column and add up to 1.0, one for each of the nine heads.
constexpr std::array kTableWidths{0.06, 0.07, 0.06, 0.13, 0.07, 0.14, 0.11, 0.10, 0.26};

// The cells must stay in the same order as kTableHeads.
std::array<std::string, kTableHeads.size()> tableCells(const TraverseJob& job, std::size_t k) {
    PointRow row = pointRow(job, k);
    return {std::move(row.number),
            std::move(row.line),
            std::move(row.index),
            std::move(row.depthMm),
            std::move(row.count),
            std::move(row.meanVelocity),
            std::move(row.standardDeviation),
            std::move(row.temperature),
            std::move(row.state)};
}

void drawTable(QPainter& painter, const PageScale& scale, const TraverseJob& job,
               const QRectF& area) {
    const std::size_t count = job.plan.points.size();
    const qreal columnGap = scale.mm(kGapMm);
    // The largest type that fits every point in at most two columns.
    qreal points = kTablePoints;
    int columns = 1;
    qreal rowHeight = 0;
    // Tries type sizes from 7.5 points down to 5 in half-point steps. rowsFit keeps one row for
    // the heading and is never below 1. For example, an area 2000 pixels tall with 50-pixel rows
    // fits 39 rows, so 60 points need 2 columns and the first size is kept.
    for (;; points -= 0.5) {
        painter.setFont(scale.font(points));
        rowHeight = QFontMetricsF(painter.font()).height() * 1.2;
        const auto rowsFit = static_cast<std::size_t>(std::max(1.0, area.height() / rowHeight - 1));
        columns = static_cast<int>((count + rowsFit - 1) / rowsFit);
        if (columns <= kMostTableColumns || points <= kSmallestTablePoints) {
            break;
        }
    }
    // The clamp keeps the count between one and two. With no points the division gives zero
    // columns, so one column is drawn with just its heading.
    columns = std::clamp(columns, 1, kMostTableColumns);
    // Points are split evenly, with any extra in the first columns: 25 points in 2 columns gives
    // 13, then 12.
    const std::size_t perColumn =
        (count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    const qreal columnWidth = (area.width() - columnGap * (columns - 1)) / columns;
    QFont head = scale.font(points, true);
    QFont body = scale.font(points);
    for (int c = 0; c < columns; ++c) {
        const qreal left = area.left() + c * (columnWidth + columnGap);
        qreal x = left;
        painter.setFont(head);
        for (std::size_t i = 0; i < kTableHeads.size(); ++i) {
            const qreal w = kTableWidths[i] * columnWidth;
            painter.drawText(QRectF(x, area.top(), w, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromUtf8(kTableHeads[i]));
            x += w;
        }
        painter.drawLine(QPointF(left, area.top() + rowHeight),
                         QPointF(left + columnWidth, area.top() + rowHeight));
        painter.setFont(body);
        const std::size_t first = static_cast<std::size_t>(c) * perColumn;
        for (std::size_t k = first; k < std::min(count, first + perColumn); ++k) {
            // Row 0 is the heading, so each column's first point is drawn one row down.
            const qreal y = area.top() + rowHeight * static_cast<qreal>(k - first + 1);
            const auto cells = tableCells(job, k);
            x = left;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const qreal w = kTableWidths[i] * columnWidth;
                painter.drawText(QRectF(x, y, w, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 QFontMetricsF(body).elidedText(text(cells[i]), Qt::ElideRight, w));
                x += w;
            }
        }
    }
}

} // namespace

void paintTraverseReport(QPainter& painter, const QRectF& page, qreal dotsPerInch,
                         const TraverseJob& job, const QString& printedAt) {
    const PageScale scale{dotsPerInch};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QPen(Qt::black, scale.mm(0.2)));
    // A 10 mm margin on every side of the page.
    const QRectF body = page.adjusted(scale.mm(10), scale.mm(10), -scale.mm(10), -scale.mm(10));
    const qreal gap = scale.mm(kGapMm);

    painter.setFont(scale.font(kTitlePoints, true));
    const qreal titleHeight = QFontMetricsF(painter.font()).height() * kLineSpacing;
    painter.drawText(QRectF(body.left(), body.top(), body.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Traverse Report"));
    qreal y = body.top() + titleHeight;
    painter.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
    y += gap / 2;

    // The upper part is two equal columns with one gap between them.
    const qreal half = (body.width() - gap) / 2;
    const qreal labelWidth = scale.mm(30);
    const qreal notesBottom =
        drawRows(painter, scale, noteRows(job, printedAt), body.left(), labelWidth, y, half);
    qreal right = body.left() + half + gap;
    qreal rightY = drawHeading(painter, scale, QStringLiteral("Assumptions"), right, y, half);
    rightY = drawRows(painter, scale, assumptionRows(job), right, labelWidth, rightY, half);
    // The free notes appear only when there is text. Their box reaches down to the left column's
    // bottom, and is at least 12 mm tall.
    if (!job.notes.text.empty()) {
        rightY =
            drawHeading(painter, scale, QStringLiteral("Notes"), right, rightY + gap / 2, half);
        painter.setFont(scale.font(kTextPoints));
        const QRectF room(right, rightY, half, std::max(notesBottom - rightY, scale.mm(12)));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         text(job.notes.text));
        rightY = room.bottom();
    }
    // The next block starts one gap below the taller of the two columns.
    y = std::max(notesBottom, rightY) + gap;

    // The cross-section is a square 42% of the body's width; the rest of the width to its right
    // holds the results.
    const qreal sectionSide = body.width() * kSectionShare;
    const QRectF section(body.left(), y, sectionSide, sectionSide);
    // No point is highlighted, and a 5 mm unit sizes the marks, ports and margins.
    drawTraverseSection(painter, section, job, std::nullopt, scale.mm(5));
    right = section.right() + gap;
    const qreal width = body.right() - right;
    qreal resultsY = drawHeading(painter, scale, QStringLiteral("Results"), right, y, width);
    // A job that cannot be computed shows the reason as one row with no label column, in place of
    // the results and the budget.
    const Result<TraverseResult> result = computeJob(job);
    if (result) {
        resultsY = drawRows(painter, scale, resultRows(result.value()), right, labelWidth, resultsY,
                            width);
        resultsY = drawHeading(painter, scale, QStringLiteral("Uncertainty budget"), right,
                               resultsY + gap / 2, width);
        resultsY = drawRows(painter, scale, budgetRows(result.value()), right, labelWidth, resultsY,
                            width);
    } else {
        resultsY = drawRows(painter, scale, {{"", result.reason()}}, right, 0, resultsY, width);
    }
    // The point counts are drawn whether or not the computation succeeded.
    const PointCounts counts = countPoints(job);
    resultsY = drawRows(
        painter, scale,
        {{"Points", std::to_string(counts.taken) + " taken, " + std::to_string(counts.manual) +
                        " by hand, " + std::to_string(counts.skipped) + " skipped, " +
                        std::to_string(counts.pending) + " pending"}},
        right, labelWidth, resultsY + gap / 2, width);
    y = std::max(section.bottom(), resultsY) + gap;

    // Each warning is a full-width row of its own.
    for (const std::string& warning : job.plan.warnings) {
        y = drawRows(painter, scale, {{"Warning", warning}}, body.left(), labelWidth, y,
                     body.width());
    }
    y = drawHeading(painter, scale, QStringLiteral("Points"), body.left(), y, body.width());
    // The table gets whatever height is left above the bottom margin.
    drawTable(painter, scale, job, QRectF(body.left(), y, body.width(), body.bottom() - y));
    painter.restore();
}

} // namespace quelm

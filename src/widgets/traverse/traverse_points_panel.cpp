/*
 * Fills the traverse points table and the results label from a TraverseJob, rebuilding both on
 * each show call. showTable writes one row per planned point from pointRow and selects the current
 * one. showResults then builds a single HTML text of the plan's warnings, then the computed
 * results or the reason they cannot be computed, then the assumptions. Clicking any cell emits
 * pointClicked with its row, which is the point's index because rows follow the plan's point
 * order.
 */
#include "widgets/traverse/traverse_points_panel.h"

#include "core/traverse/traverse_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace quelm {

namespace {

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

// Renders label/value pairs as a two-column HTML table with each value in bold. Both texts are
// escaped, so a "<" or "&" in them shows as written instead of being read as markup.
QString rowsHtml(const std::vector<TextRow>& rows) {
    QString html = QStringLiteral("<table cellspacing=0 cellpadding=1>");
    for (const TextRow& row : rows) {
        html += QStringLiteral("<tr><td>%1&nbsp;&nbsp;</td><td><b>%2</b></td></tr>")
                    .arg(qtext(row.label).toHtmlEscaped(), qtext(row.value).toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

} // namespace

TraversePointsPanel::TraversePointsPanel(QWidget* parent) : QWidget(parent) {
    table_ = new QTableWidget;
    table_->setObjectName(QStringLiteral("traversePoints"));
    const QStringList heads{QStringLiteral("Line"),     QStringLiteral("Point"),
                            QStringLiteral("Depth mm"), QStringLiteral("n"),
                            QStringLiteral("Mean m/s"), QStringLiteral("SD m/s"),
                            QStringLiteral("\u00b0C"),  QStringLiteral("State")};
    table_->setColumnCount(static_cast<int>(heads.size()));
    table_->setHorizontalHeaderLabels(heads);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Any cell of a row reports that row as the point index; the column is ignored.
    connect(table_, &QTableWidget::cellClicked, this,
            [this](int row, int) { emit pointClicked(static_cast<std::size_t>(row)); });
    results_ = new QLabel;
    results_->setObjectName(QStringLiteral("traverseResults"));
    // Mouse-selectable, so figures can be copied out of the label.
    results_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    results_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_, 1);
    layout->addWidget(results_);
}

void TraversePointsPanel::show(const TraverseJob* job, std::optional<std::size_t> current) {
    showTable(job, current);
    showResults(job);
}

void TraversePointsPanel::showTable(const TraverseJob* job, std::optional<std::size_t> current) {
    // A null job gives zero rows, which empties the table.
    const int rows = job ? static_cast<int>(job->plan.points.size()) : 0;
    table_->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const PointRow texts = pointRow(*job, static_cast<std::size_t>(row));
        const std::array cells{&texts.line,        &texts.index,        &texts.depthMm,
                               &texts.count,       &texts.meanVelocity, &texts.standardDeviation,
                               &texts.temperature, &texts.state};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // New items are made on every call. setItem replaces what the cell held, and the table
            // owns the new item.
            table_->setItem(row, static_cast<int>(column),
                            new QTableWidgetItem(qtext(*cells[column])));
        }
    }
    // The current point's index is used as its row. With no current point, any earlier selection
    // is cleared.
    if (current) {
        table_->selectRow(static_cast<int>(*current));
    } else {
        table_->clearSelection();
    }
}

void TraversePointsPanel::showResults(const TraverseJob* job) {
    // With no job, the label is emptied instead of showing stale results.
    if (!job) {
        results_->clear();
        return;
    }
    QString html;
    // Warnings come first, one amber paragraph each, whether or not the results compute.
    for (const std::string& warning : job->plan.warnings) {
        html +=
            QStringLiteral("<p style='color:#a05000'>%1</p>").arg(qtext(warning).toHtmlEscaped());
    }
    // Results are recomputed from the job on every show rather than kept between calls.
    const Result<TraverseResult> result = computeJob(*job);
    // When the job cannot be computed, its reason stands in for both the results and the budget.
    // The assumptions still follow.
    if (!result) {
        html += QStringLiteral("<p>%1</p>").arg(qtext(result.reason()).toHtmlEscaped());
    } else {
        html += QStringLiteral("<p><b>Results</b></p>") + rowsHtml(resultRows(result.value())) +
                QStringLiteral("<p><b>Uncertainty budget</b></p>") +
                rowsHtml(budgetRows(result.value()));
    }
    html += QStringLiteral("<p><b>Assumptions</b></p>") + rowsHtml(assumptionRows(*job));
    results_->setText(html);
}

} // namespace quelm

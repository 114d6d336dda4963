/*
 * Shows statistics in a modeless dialog. showStatistics fills a summary label and a read-only grid
 * from a StatisticsTable and keeps the table's tab-separated text, which Copy puts on the
 * clipboard. withScope prefixes the summary with the span the figures cover.
 */
#include "widgets/realtime/statistics_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quelm {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 240;

} // namespace

CStatisticsDialog::CStatisticsDialog(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(title);
    // Being modeless, the dialog leaves the main window usable while it is open.
    setModal(false);
    resize(kWidth, kHeight);

    summary_ = new QLabel(this);
    summary_->setObjectName("statisticsSummary");
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setWordWrap(true);

    table_ = new QTableWidget(this);
    table_->setObjectName("statisticsTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    copy_ = new QPushButton("Copy", this);
    // With autoDefault off, Enter does not press Copy or Close.
    copy_->setAutoDefault(false);
    copy_->setToolTip("Copy the figures as tab-separated text");
    connect(copy_, &QPushButton::clicked, this, &CStatisticsDialog::copy);
    auto* close = new QPushButton("Close", this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_);
    layout->addLayout(buttons);
}

// The copied text is fixed here, so Copy always gives the figures of the last call. The grid is
// resized to the new header and row counts before it is filled.
void CStatisticsDialog::showStatistics(const StatisticsTable& table) {
    text_ = QString::fromStdString(tabSeparatedText(table));
    summary_->setText(QString::fromStdString(table.summary));
    table_->setColumnCount(static_cast<int>(table.header.size()));
    table_->setRowCount(static_cast<int>(table.rows.size()));
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        // The table widget takes ownership of each header and cell item it is given.
        table_->setHorizontalHeaderItem(
            static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(table.header[c])));
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(row[c]));
            // Numbers line up on the right, the channel and its unit on the left.
            item->setTextAlignment(c < 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                         : Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
}

void CStatisticsDialog::copy() const {
    // The clipboard's text is replaced by the stored text, even when that text is empty.
    QGuiApplication::clipboard()->setText(text_);
}

// The table is taken by value and returned altered. For example, a summary of "Max 3" with zoomed
// true becomes "Zoomed stretch: Max 3".
StatisticsTable withScope(StatisticsTable table, bool zoomed) {
    table.summary = std::string(zoomed ? "Zoomed stretch: " : "Whole recording: ") + table.summary;
    return table;
}

} // namespace quelm

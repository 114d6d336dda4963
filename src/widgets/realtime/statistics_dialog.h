#pragma once
// The statistics window of a graph: a small modeless window beside it with the figures of
// what the graph shows (core/realtime/statistics_text.h), which its graph refreshes after
// every change of the stretch on screen (a zoom, a scroll, a new sample, other channels).
// Copy puts the figures on the clipboard as tab-separated text.

#include "core/realtime/statistics_text.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quelm {

class CStatisticsDialog : public QDialog {
    Q_OBJECT
public:
    // `title` names the graph: "Statistics of the Real-Time Graph".
    explicit CStatisticsDialog(const QString& title, QWidget* parent = nullptr);

    // Shows the table; its summary heads the window.
    void showStatistics(const StatisticsTable& table);

    // What Copy puts on the clipboard: the table as tabSeparatedText writes it.
    const QString& text() const { return text_; }
    QLabel* summary() const { return summary_; }
    QTableWidget* table() const { return table_; }
    QPushButton* copyButton() const { return copy_; }

    // Copy: the text above onto the clipboard.
    void copy() const;

private:
    QLabel* summary_;
    QTableWidget* table_;
    QPushButton* copy_;
    QString text_;
};

// What a graph shows, for the head of its statistics: "Whole recording" or "Zoomed
// stretch", before the table's summary.
StatisticsTable withScope(StatisticsTable table, bool zoomed);

} // namespace quelm

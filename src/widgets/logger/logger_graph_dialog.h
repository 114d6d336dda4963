#pragma once
// CLoggerGraphDlg: the modeless "Graph" window. It lists the loaded records,
// shows one as a zoomable graph with a cursor read-out, and reads and changes
// only the LoggerReview it is given, which outlives it.

#include "core/logger/logger_review.h"
#include "qt/logger/logger_graph_draw.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <functional>

class QScrollBar;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace quelm {

class CStatisticsDialog;
class SettingsFile;

class CLoggerGraphDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Graph";
    static constexpr int kClientWidth = 946;
    static constexpr int kClientHeight = 598;

    // `settings` gives the Y Axis dialog its starting selections.
    CLoggerGraphDlg(LoggerReview& review, const SettingsFile& settings, QWidget* parent = nullptr);
    ~CLoggerGraphDlg() override;

    // The Print button's work; the button does nothing until it is set.
    void setPrintCommand(std::function<void()> command) { printCommand_ = std::move(command); }
    // The work of the export key (Ctrl+E), for the record shown; nothing while none is.
    void setExportCommand(std::function<void()> command) { exportCommand_ = std::move(command); }
    // How the load command asks for a file and tells the user about a bad one;
    // the standard open dialog and a message box by default.
    void setFilePicker(std::function<QString()> picker) { filePicker_ = std::move(picker); }
    void setMessageSink(std::function<void(const QString&)> sink) {
        messageSink_ = std::move(sink);
    }
    // Where the drag-cancel tick reads the pointer; the real pointer by default.
    void setPointerSource(std::function<QPoint()> source) { pointerSource_ = std::move(source); }

    // Tool bar commands.
    void load();
    // The load command with its file already chosen (the command line's files).
    void loadPath(const QString& path);
    void print();
    void exportShown();
    void undoZoom();
    void showChannels(ChannelButton command);
    void yAxis();
    // Fit (F): the shown record's Y axis set to the one that shows the curves on screen
    // whole; a message says why when none does.
    void fitYAxis();
    // Statistics (Ctrl+T): the statistics window of what the graph shows, made or brought
    // to the front; it follows the graph until closed.
    CStatisticsDialog* showStatistics();
    CStatisticsDialog* statisticsWindow() const;
    // A double-click on a list row.
    void pickRow(int row);
    // One tick of the drag-cancel timer.
    void dragCancelTick();

    QToolBar* toolBar() const { return toolBar_; }
    QToolButton* button(int commandId) const;
    QTableWidget* list() const { return list_; }
    QScrollBar* scrollBar() const { return scrollBar_; }
    QTimer& dragCancelTimer() { return dragTimer_; }
    // The picture as last composed (what the window shows, without its controls).
    const QImage& picture() const { return picture_; }

signals:
    // After the close sequence has run.
    void closed();
    // A data file was read and is shown.
    void fileLoaded(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    void buildList();
    void compose();
    // The picture must be composed again at the next paint.
    void invalidate();
    void invalidateAndUpdate();
    void resetZoomAndScrollBar();
    void scrollAction(int action);
    void refreshStatistics();

    LoggerReview& review_;
    const SettingsFile& settings_;
    LoggerGraphPainter painter_;
    QImage picture_;
    bool composeNeeded_ = true;
    QToolBar* toolBar_ = nullptr;
    QTableWidget* list_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QTimer dragTimer_;
    std::function<void()> printCommand_;
    std::function<void()> exportCommand_;
    std::function<QPoint()> pointerSource_;
    std::function<QString()> filePicker_;
    std::function<void(const QString&)> messageSink_;
    QPointer<CStatisticsDialog> statistics_;
};

} // namespace quelm

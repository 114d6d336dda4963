#pragma once
// The main window: fixed caption "Quelm", the menu, tool bar and accelerator
// keys, the four-pane status bar, and the painted strips behind the live graph.
//
// The program's layout numbers are in the frame's client coordinates: the area
// under the menu bar, tool bar and status bar included. clientOrigin() maps
// them to this widget's coordinates. The tool bar is kept kToolBarHeight high
// and the status bar kStatusBarHeight, so the panels meet both flush.

#include "core/app/command_router.h"
#include "core/app/recent_file_list.h"
#include "core/resources/command_ids.h"

#include <QLabel>
#include <QMainWindow>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QMenu;
class QToolBar;

namespace quelm {

class CTavDoc;
class CTavView;
class HelpWindow;
class PortMenuSource;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Status bar panes after the message pane, written by the cursor read-out.
    enum class ReadoutPane { First = 1, Second = 2 };

    static constexpr int kMessagePaneWidth = 150;
    // The message pane widens up to this for a long device path, so it can be read whole.
    static constexpr int kMessagePaneMaxWidth = 420;
    static constexpr int kReadoutPane1Width = 150;
    static constexpr int kReadoutPane2Width = 500;

    explicit CMainFrame(CTavDoc& doc);

    CTavDoc& document() const { return doc_; }
    CTavView* view() const { return view_; }
    QToolBar* toolBar() const { return toolBar_; }

    // Subsystems register the commands they own here; the menu, the tool bar
    // and the keys all run them through it.
    CommandRouter& commands() { return router_; }
    // Runs a command as its menu item would, then refreshes every command's state.
    void runCommand(CommandId id);
    // Sets every menu item and button from the state of the objects that own it.
    void updateCommandUi();
    // The action of a menu item (also on the tool bar); null for key-only commands.
    QAction* commandAction(CommandId id) const;

    // The COM Port menu follows this link state; null leaves the menu disabled.
    void setPortMenuSource(PortMenuSource* source);
    // COM Port > Serial Devices as it is filled when it opens: the machine's devices, the
    // one in use marked.
    QMenu* serialDeviceMenu() const { return serialDeviceMenu_; }

    // The File menu's numbered recent files, between its own items and Exit; none for an
    // empty list. Choosing one sends recentFileChosen.
    void showRecentFiles(const RecentFileList& list);
    // The recent files' items as the File menu shows them, in order.
    const std::vector<QAction*>& recentFileActions() const { return recentFileActions_; }

    // The message pane's text while no menu prompt is shown: the device in use,
    // or why it could not be opened.
    void setLinkStatusText(const QString& text);
    QString timedMessageText() const;
    QString messagePaneText() const { return messagePane_->text(); }
    // Whether the message pane shows its text without cutting it.
    bool messagePaneShowsWholeText() const;
    void setReadoutText(ReadoutPane pane, const QString& text);
    // Says in the status bar, the first time only, that the settings could not be read or
    // kept, and why.
    void showSettingsProblem(const QString& reason);
    // A sentence too long for the message pane, shown across the whole status bar for a
    // while; one at a time, in order.
    void showTimedMessage(const QString& text, int milliseconds);
    // As above, but at once: what an action of the user just did (a save, an export). A
    // message it interrupts is shown again after it.
    void showTimedMessageFirst(const QString& text, int milliseconds);

    // The live graph's text font: 10-point SimSun (by its Chinese name first),
    // falling back through the system's fonts where it is missing.
    const QFont& textFont() const { return textFont_; }

    QPoint clientOrigin() const;
    QSize clientSize() const;

    // Runs first whenever the main window closes: the settings are written back.
    void setCloseSequence(std::function<void()> steps) { closeSequence_ = std::move(steps); }
    // A stop signal: from now on nobody is asked anything, also by a close sequence
    // already waiting on a question.
    void stopAsking() { stopAsking_ = true; }
    bool closingWithoutQuestions() const { return stopAsking_; }
    // Closes as File > Exit does, for a stop signal: the close sequence asks nothing.
    // True when the window closed.
    bool closeWithoutQuestions();

signals:
    // Data files dropped onto the window, to be opened as the command line's files are;
    // sent after the drop has ended, so the program that dragged them is not kept
    // waiting by a message about one of them.
    void dataFilesDropped(const QStringList& files);
    // A recent file chosen in the File menu, as its entry names it.
    void recentFileChosen(const QString& file);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A drag is taken only when every file it carries is a data file.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Scroll Lock has no query on every platform; the pane follows the key's presses.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    // The keys no menu item carries, as actions of the window.
    void createAccelerators();
    void createStatusBar();
    void registerOwnCommands();
    void showNextWaitingMessage();
    void registerPortCommands();
    void unregisterPortCommands();
    void showOtherPortDialog();
    void fillSerialDeviceMenu();
    void showHelpContents();

    CTavDoc& doc_;
    CommandRouter router_;
    std::map<CommandId, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* readoutPane1_ = nullptr;
    QLabel* readoutPane2_ = nullptr;
    QLabel* scrollLockPane_ = nullptr;
    bool scrollLock_ = false;
    QString linkStatusText_;
    bool settingsProblemShown_ = false;
    std::deque<std::pair<QString, int>> waitingMessages_;
    // The timed message on the bar and its time, while it is there.
    std::optional<std::pair<QString, int>> shownMessage_;
    QMenu* fileMenu_ = nullptr;
    QMenu* serialDeviceMenu_ = nullptr;
    std::vector<QAction*> recentFileActions_;
    std::vector<QAction*> recentFileSeparators_;
    bool stopAsking_ = false;
    PortMenuSource* portSource_ = nullptr;
    CTavView* view_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    QFont textFont_;
    std::function<void()> closeSequence_;
};

} // namespace quelm

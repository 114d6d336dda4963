/*
 * Builds the main window from the menu, tool bar and key tables, and sends every action to a
 * CommandRouter by command id. After each command, and whenever a menu opens or a handler changes,
 * it reads back each command's enabled and checked state. Port commands are registered only while
 * a PortMenuSource is set. The serial device submenu and the recent-file items are rebuilt when
 * needed. The status bar holds four fixed-width panes, and timed messages wait in a queue and go
 * up one at a time while the bar is visible and holds no message.
 */
#include "widgets/app/main_frame.h"

#include "core/app/panel_layout.h"
#include "core/app/port_menu_source.h"
#include "core/app/tav_doc.h"
#include "core/formats/file_filter.h"
#include "core/meter/meter_link.h"
#include "core/resources/menu_table.h"
#include "qt/app/app_profile_qt.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/resources/program_icon_draw.h"
#include "qt/resources/tool_bar_icons_draw.h"
#include "widgets/app/help_window.h"
#include "widgets/app/tav_view.h"
#include "widgets/meter/port_setup_dialog.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <string_view>

namespace quelm {
namespace {

const QString kCaption = QStringLiteral("Quelm");
const QString kScrollLockIndicator = QStringLiteral("SCRL");
const QColor kStripColor(0xD9, 0xDA, 0xD4);
const QSize kToolButtonSize(27, 20);
constexpr int kFixedPortCount = MeterLink::kFixedPortCount;
constexpr int kTextFontPoints = 10;
// Long enough to read a sentence with a path in it.
constexpr int kSettingsProblemMessageMs = 30000;

QFont makeTextFont() {
    QFont font;
    font.setFamilies({QStringLiteral("\u5B8B\u4F53"), QStringLiteral("SimSun")});
    font.setPointSize(kTextFontPoints);
    return font;
}

// The two strips behind the live graph's label bands.
QRect rightStrip(QSize client) {
    // For a 1000 by 700 client this is x 948, y 125, 63 wide and 410 high, so it runs 11 pixels
    // past the right edge.
    return {client.width() - 52, 125, 63, client.height() - 290};
}
QRect topStrip(QSize client) {
    // For a 1000-wide client this spans x 290 to 990, from y 125, 25 high, overlapping the right
    // strip from x 948.
    return {290, 125, client.width() - 300, 25};
}

// The sunken frame and the label's own margins around a pane's text.
constexpr int kPaneTextMargin = 8;

// The width is fixed so the bar does not shift the panes as their texts change, and plain text
// keeps a "<" in a path or prompt from being read as markup.
QLabel* makePane(int width, const QString& name) {
    auto* pane = new QLabel;
    pane->setObjectName(name);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setFixedWidth(width);
    pane->setTextFormat(Qt::PlainText);
    return pane;
}

// The files a drag carries when each of them is a file the "Graph" window loads; empty
// when it carries anything else.
QStringList droppedDataFiles(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) {
        return {};
    }
    QStringList files;
    for (const QUrl& url : mime->urls()) {
        const QString file = localFileOfUrl(url);
        // One URL that is not a local file, or not a loadable data file, rejects the whole drag,
        // so a mixed drop is never partly loaded.
        if (file.isEmpty() || !matchesFilter(kDataFileLoadFilter, file.toStdString())) {
            return {};
        }
        files << file;
    }
    return files;
}

} // namespace

CMainFrame::CMainFrame(CTavDoc& doc) : doc_(doc), textFont_(makeTextFont()) {
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    setObjectName(QStringLiteral("mainFrame"));
    setAcceptDrops(true);

    // The menus must come first: the tool bar, the keys and updateCommandUi look actions up by id
    // in actions_, and actions_.at throws for an id no menu item made.
    createMenus();
    createToolBar();
    createAccelerators();
    createStatusBar();
    // A key runs only while its menu item is enabled.
    router_.setHandlersChanged([this] { updateCommandUi(); });
    registerOwnCommands();

    view_ = new CTavView(*this);
    setCentralWidget(view_);
    // The document calls this back on each change so the view repaints.
    doc_.addView([this] { view_->update(); });
    updateCommandUi();
}

void CMainFrame::createMenus() {
    for (const MenuDef& menuDef : mainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(menuDef.title));
        // Refreshing as the menu opens keeps its enabled and checked marks current, whatever
        // changed since the last command.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandUi);
        for (const MenuItemDef& item : menuDef.items) {
            if (item.separatorBefore) {
                menu->addSeparator();
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setStatusTip(QString::fromUtf8(commandPrompt(item.id)));
            action->setData(item.id);
            connect(action, &QAction::triggered, this, [this, id = item.id] { runCommand(id); });
            // The item carries its key, so the menu shows it; the window holds the
            // action too, so the key works whether or not the menu bar is shown.
            if (const char* keys = menuItemKeys(item.id)) {
                action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
                addAction(action);
            }
            // One action per id; a later item with the same id would replace the earlier one here.
            actions_[item.id] = action;
            // The recent files are later inserted into whichever menu holds Exit.
            if (item.id == cmd::kExit) {
                fileMenu_ = menu;
            }
        }
    }
    // Filled afresh each time it opens: adapters come and go.
    serialDeviceMenu_ = new QMenu(this);
    serialDeviceMenu_->setObjectName(QStringLiteral("serialDeviceMenu"));
    actions_.at(cmd::kSerialDevices)->setMenu(serialDeviceMenu_);
    connect(serialDeviceMenu_, &QMenu::aboutToShow, this, &CMainFrame::fillSerialDeviceMenu);
    // The fixed ports show radio marks; none is marked while another port is in use.
    auto* ports = new QActionGroup(this);
    // ExclusiveOptional, unlike Exclusive, lets every port be unchecked.
    ports->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int n = 1; n <= kFixedPortCount; ++n) {
        QAction* action = actions_.at(cmd::fixedPortCommand(n));
        action->setCheckable(true);
        ports->addAction(action);
    }
}

void CMainFrame::createToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Standard"), this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setIconSize(kToolBarIconSize);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A separator goes between every two buttons, none before the first.
    bool first = true;
    for (const ToolBarButtonDef& button : toolBarButtons()) {
        if (!first) {
            toolBar_->addSeparator();
        }
        first = false;
        QAction* action = actions_.at(button.id);
        action->setIcon(toolBarIcon(button.id));
        action->setToolTip(QString::fromUtf8(button.toolTip));
        toolBar_->addAction(action);
        // Each button gets the same fixed 27 by 20 size, whatever its icon.
        toolBar_->widgetForAction(action)->setFixedSize(kToolButtonSize);
    }
    // Docked across the top it is exactly as high as the layout expects.
    auto keepHeight = [this](Qt::Orientation orientation) {
        if (orientation == Qt::Horizontal) {
            toolBar_->setFixedHeight(layout::kToolBarHeight);
        } else {
            // Docked at a side the bar's height is released, so it can grow to fit its buttons.
            toolBar_->setMinimumHeight(0);
            toolBar_->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    };
    connect(toolBar_, &QToolBar::orientationChanged, this, keepHeight);
    // The signal fires only on a change, and the bar starts horizontal, so the fixed height is set
    // once here.
    keepHeight(Qt::Horizontal);
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::createAccelerators() {
    for (const AcceleratorDef& key : accelerators()) {
        // A key its menu item carries would be bound twice, and Qt runs neither of two
        // actions on one key.
        const CommandId target = acceleratorTarget(key.id);
        // The comparison is on the key text as the tables write it, so two spellings of one key
        // would not be caught.
        if (actions_.contains(target) && std::string_view(menuItemKeys(target)) == key.keys) {
            continue;
        }
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
        // The key works while focus is anywhere in this window.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, target] { runCommand(target); });
        addAction(action);
    }
}

void CMainFrame::createStatusBar() {
    messagePane_ = makePane(kMessagePaneWidth, QStringLiteral("messagePane"));
    readoutPane1_ = makePane(kReadoutPane1Width, QStringLiteral("readoutPane1"));
    readoutPane2_ = makePane(kReadoutPane2Width, QStringLiteral("readoutPane2"));
    scrollLockPane_ =
        makePane(fontMetrics().horizontalAdvance(kScrollLockIndicator) + kPaneTextMargin,
                 QStringLiteral("scrollLockPane"));
    QStatusBar* bar = statusBar();
    bar->setFixedHeight(layout::kStatusBarHeight);
    // An empty message means the last one expired or was cleared; this is what moves the
    // timed-message queue on.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty()) {
            showNextWaitingMessage();
        }
    });
    for (QLabel* pane : {messagePane_, readoutPane1_, readoutPane2_, scrollLockPane_}) {
        bar->addWidget(pane);
    }
}

void CMainFrame::registerOwnCommands() {
    // Only the run function is given for these two commands.
    router_.setHandler(cmd::kExit, {[this] { close(); }, {}, {}});
    router_.setHandler(cmd::kHelpContents, {[this] { showHelpContents(); }, {}, {}});
}

void CMainFrame::setPortMenuSource(PortMenuSource* source) {
    // The port handlers read portSource_ when called, so they are removed before the pointer goes
    // null and added only after it is set.
    if (!source) {
        // Each change refreshes the menu, which asks the commands still registered: they
        // leave while their source is still there.
        unregisterPortCommands();
    }
    portSource_ = source;
    if (source) {
        registerPortCommands();
    }
    updateCommandUi();
}

void CMainFrame::unregisterPortCommands() {
    for (int n = 1; n <= kFixedPortCount; ++n) {
        router_.setHandler(cmd::fixedPortCommand(n), {});
    }
    router_.setHandler(cmd::kOtherCom, {});
    router_.setHandler(cmd::kSerialDevices, {});
}

void CMainFrame::registerPortCommands() {
    for (int n = 1; n <= kFixedPortCount; ++n) {
        // n is captured by value, so each handler stays bound to its own port number.
        router_.setHandler(cmd::fixedPortCommand(n),
                           {[this, n] { portSource_->selectFixedPort(n); },
                            [this, n] { return portSource_->portCommandEnabled(n); },
                            [this, n] { return portSource_->portMarked(n); }});
    }
    router_.setHandler(cmd::kOtherCom, {[this] { showOtherPortDialog(); },
                                        [this] { return portSource_->otherPortEnabled(); },
                                        {}});
    // Its items choose; the submenu itself only opens.
    router_.setHandler(cmd::kSerialDevices,
                       {[] {}, [this] { return portSource_->otherPortEnabled(); }, {}});
}

void CMainFrame::fillSerialDeviceMenu() {
    // Emptied on every opening, so adapters unplugged since the last look vanish and new ones
    // appear.
    serialDeviceMenu_->clear();
    if (!portSource_) {
        return;
    }
    const std::vector<SerialDeviceEntry> devices = portSource_->serialDevices();
    if (devices.empty()) {
        // A disabled placeholder keeps the submenu from opening empty.
        serialDeviceMenu_->addAction(QStringLiteral("No serial device found"))->setEnabled(false);
        return;
    }
    const std::optional<std::size_t> inUse = portSource_->deviceInUse(devices);
    auto* group = new QActionGroup(serialDeviceMenu_);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // An "&" in a device's name is shown, not taken for a key.
        QString text = QString::fromStdString(serialDeviceLabel(devices[i]));
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = serialDeviceMenu_->addAction(text);
        action->setCheckable(true);
        // Comparing the optional with i is false when no entry is in use, so nothing is marked.
        action->setChecked(inUse == i);
        action->setStatusTip(QString::fromStdString(devices[i].device));
        action->setEnabled(portSource_->otherPortEnabled());
        group->addAction(action);
        // The entry is copied into the handler, and the source is checked again because it may
        // have been cleared since the menu was filled.
        connect(action, &QAction::triggered, this, [this, device = devices[i]] {
            if (portSource_) {
                portSource_->selectDevice(device);
            }
            updateCommandUi();
        });
    }
}

void CMainFrame::showRecentFiles(const RecentFileList& list) {
    // The old items and both separators are removed and deleted before anything is added, so
    // repeated calls never stack copies.
    for (QAction* action : recentFileActions_) {
        fileMenu_->removeAction(action);
        delete action;
    }
    for (QAction* separator : recentFileSeparators_) {
        fileMenu_->removeAction(separator);
        delete separator;
    }
    recentFileActions_.clear();
    recentFileSeparators_.clear();
    if (list.entries().empty()) {
        return;
    }
    QAction* exit = actions_.at(cmd::kExit);
    // Every insert goes just before Exit, so the items keep list order: with entries A and B the
    // menu reads separator, A, B, separator, Exit.
    recentFileSeparators_.push_back(fileMenu_->insertSeparator(exit));
    const std::vector<std::string> texts = recentFileMenuTexts(list);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QString file = recentEntryText(list.entries()[i]);
        auto* action = new QAction(recentEntryText(texts[i]), fileMenu_);
        // The status tip gives the entry's path with the platform's own separators.
        action->setStatusTip(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this, [this, file] { emit recentFileChosen(file); });
        fileMenu_->insertAction(exit, action);
        recentFileActions_.push_back(action);
    }
    recentFileSeparators_.push_back(fileMenu_->insertSeparator(exit));
}

void CMainFrame::showOtherPortDialog() {
    // The dialog opens on the source's current value; a port is chosen only when the user accepts
    // it.
    PortSetupDialog dialog(static_cast<unsigned>(portSource_->otherPortDialogValue()), this);
    if (dialog.exec() == QDialog::Accepted) {
        portSource_->selectOtherPort(dialog.value());
    }
}

void CMainFrame::showHelpContents() {
    // One help window is made and reused, but the guide's path is looked up on every request, so a
    // guide that appears later is found.
    if (!helpWindow_) {
        helpWindow_ = new HelpWindow(this);
    }
    helpWindow_->showGuide(defaultHelpFile());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The close sequence runs before QMainWindow's own handling of the close.
    if (closeSequence_) {
        closeSequence_();
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedDataFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QStringList files = droppedDataFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The list is copied into the handler; a zero timer sends the signal from the event loop once
    // the drop has returned.
    QTimer::singleShot(0, this, [this, files] { emit dataFilesDropped(files); });
}

bool CMainFrame::closeWithoutQuestions() {
    // The flag is set before close, so a close sequence that checks closingWithoutQuestions sees
    // it already set; the result is false if the close was refused.
    stopAsking();
    return close();
}

void CMainFrame::runCommand(CommandId id) {
    router_.execute(id);
    updateCommandUi();
}

void CMainFrame::updateCommandUi() {
    // Checked marks are written only to checkable actions; for the others the state's checked
    // value is ignored.
    for (const auto& [id, action] : actions_) {
        const CommandState state = router_.state(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) {
            action->setChecked(state.checked);
        }
    }
    // The fixed ports' status tips name the device each number stands for, empty while no source
    // is set.
    for (int n = 1; n <= kFixedPortCount; ++n) {
        const QString device =
            portSource_ ? QString::fromStdString(portSource_->deviceForPort(n)) : QString();
        actions_.at(cmd::fixedPortCommand(n))->setStatusTip(device);
    }
}

QAction* CMainFrame::commandAction(CommandId id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::setLinkStatusText(const QString& text) {
    // Unchanged text returns at once, skipping the width measurement.
    if (text == linkStatusText_) {
        return;
    }
    linkStatusText_ = text;
    messagePane_->setText(text);
    messagePane_->setToolTip(text);
    const int needed = messagePane_->fontMetrics().horizontalAdvance(text) + kPaneTextMargin;
    // The width is the text's width plus the margin, kept between 150 and 420: a 100-pixel text
    // gets 150, a 600-pixel path gets 420 and is cut.
    messagePane_->setFixedWidth(std::clamp(needed, kMessagePaneWidth, kMessagePaneMaxWidth));
}

bool CMainFrame::messagePaneShowsWholeText() const {
    return messagePane_->fontMetrics().horizontalAdvance(messagePane_->text()) + kPaneTextMargin <=
           messagePane_->width();
}

void CMainFrame::setReadoutText(ReadoutPane pane, const QString& text) {
    (pane == ReadoutPane::First ? readoutPane1_ : readoutPane2_)->setText(text);
}

void CMainFrame::showSettingsProblem(const QString& reason) {
    // The flag is never cleared, so only the first reason of a run is shown.
    if (settingsProblemShown_) {
        return;
    }
    settingsProblemShown_ = true;
    showTimedMessage(reason, kSettingsProblemMessageMs);
}

void CMainFrame::showTimedMessage(const QString& text, int milliseconds) {
    waitingMessages_.emplace_back(text, milliseconds);
    showNextWaitingMessage();
}

void CMainFrame::showTimedMessageFirst(const QString& text, int milliseconds) {
    // The interrupted message goes back only while the bar still shows it; one already expired is
    // not repeated. It returns with its full time again.
    if (shownMessage_ && !statusBar()->currentMessage().isEmpty()) {
        waitingMessages_.push_front(*shownMessage_);
    }
    // With A shown and B waiting, a call with C leaves the queue C, A, B.
    waitingMessages_.emplace_front(text, milliseconds);
    shownMessage_.reset();
    // Clearing a message shows the next one waiting: this one.
    statusBar()->clearMessage();
    // If a message is already up by now this returns at once, as showNextWaitingMessage does while
    // the bar is busy.
    showNextWaitingMessage();
}

void CMainFrame::showNextWaitingMessage() {
    // A message shown before the bar is on screen would leave the panes showing over it.
    if (waitingMessages_.empty() || !statusBar()->isVisible() ||
        !statusBar()->currentMessage().isEmpty()) {
        return;
    }
    // The pair is kept so showTimedMessageFirst can put it back in the queue.
    shownMessage_ = waitingMessages_.front();
    waitingMessages_.pop_front();
    statusBar()->showMessage(shownMessage_->first, shownMessage_->second);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Deferred to the event loop so messages queued before the window appeared go up once the bar
    // is on screen.
    QTimer::singleShot(0, this, &CMainFrame::showNextWaitingMessage);
}

QString CMainFrame::timedMessageText() const {
    return statusBar()->currentMessage();
}

QPoint CMainFrame::clientOrigin() const {
    const QWidget* menu = menuWidget();
    // A menu bar whose bottom row is y 20 gives an origin of (0, 21); a hidden menu bar gives (0,
    // 0).
    return {0, menu && menu->isVisible() ? menu->geometry().bottom() + 1 : 0};
}

QSize CMainFrame::clientSize() const {
    // The height lost is the menu bar's alone; the tool bar and status bar stay inside the client
    // area.
    return size() - QSize(0, clientOrigin().y());
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // Menu prompts show in the message pane alone; the other panes stay.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Returning true keeps QMainWindow from writing the tip as a status bar message; an empty
        // tip, sent as a prompt ends, brings the link text back.
        messagePane_->setText(tip.isEmpty() ? linkStatusText_ : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    // Auto-repeats are skipped, so holding the key toggles the indicator once.
    if (event->key() == Qt::Key_ScrollLock && !event->isAutoRepeat()) {
        scrollLock_ = !scrollLock_;
        scrollLockPane_->setText(scrollLock_ ? kScrollLockIndicator : QString());
    }
    // The key goes on to the base class, so other handling of it still runs.
    QMainWindow::keyPressEvent(event);
}

void CMainFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole window gets the button colour first; the strips are then painted over it in client
    // coordinates.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.translate(clientOrigin());
    const QSize client = clientSize();
    painter.fillRect(rightStrip(client), kStripColor);
    painter.fillRect(topStrip(client), kStripColor);
}

} // namespace quelm

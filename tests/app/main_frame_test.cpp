/*
 * Tests the main window: the menu built from the menu table, the tool bar, enabling commands
 * through handlers in the frame's command registry, keyboard shortcuts, the status-bar panes and
 * their queue of timed messages, the port menus driven by a PortMenuSource, the recent-files
 * entries, panel geometry, help and the about box. Each test gets a fresh document and a frame
 * shown at 1600×900. Handlers are installed with commands().setHandler, and updateCommandUi must
 * then run for enabled states to change. A fake port source stands in for the link's serial state.
 */
#include "core/app/port_menu_source.h"
#include "core/app/tav_doc.h"
#include "core/resources/menu_table.h"
#include "qt/files/documents_folder_qt.h"
#include "support/modal_dialog_responder.h"
#include "widgets/alarms/alarm_panel.h"
#include "widgets/app/about_box_dialog.h"
#include "widgets/app/help_window.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tav_view.h"
#include "widgets/meter/meter_panel.h"
#include "widgets/realtime/graph_bar.h"

#include "support/recorded_store.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

namespace quelm {
namespace {

// One `enabled` flag drives every fixed-port command and the other-port command alike.
// deviceForPort maps port n to ttyUSB(n-1), so port 3 gives /dev/ttyUSB2. Choosing a fixed port
// moves `marked`, and choosing a device appends its path to `chosen`.
class FakePortMenuSource : public PortMenuSource {
public:
    bool portMarked(int n) const override { return n == marked; }
    bool portCommandEnabled(int) const override { return enabled; }
    bool otherPortEnabled() const override { return enabled; }
    void selectFixedPort(int n) override { marked = n; }
    int otherPortDialogValue() const override { return 5; }
    void selectOtherPort(unsigned) override {}
    std::string deviceForPort(int n) const override {
        return "/dev/ttyUSB" + std::to_string(n - 1);
    }
    std::vector<SerialDeviceEntry> serialDevices() const override { return devices; }
    std::optional<std::size_t> deviceInUse(std::span<const SerialDeviceEntry>) const override {
        return inUse;
    }
    void selectDevice(const SerialDeviceEntry& device) override { chosen.push_back(device.path); }

    // Starting at 1 makes COM1 checked as soon as the source is attached.
    int marked = 1;
    bool enabled = true;
    std::vector<SerialDeviceEntry> devices;
    std::optional<std::size_t> inUse;
    std::vector<std::string> chosen;
};

// `doc` is declared before `frame`, so it is built first and destroyed last, and the frame that
// refers to it never outlives it.
class MainFrameTest : public testing::Test {
protected:
    MainFrameTest() {
        frame.resize(1600, 900);
        frame.show();
        // Processing events lets the show and resize take effect before a test reads geometry or
        // enabled states.
        QApplication::processEvents();
    }

    // Searches only the actions attached to the frame itself and returns the first whose shortcut
    // equals `keys`, or null if none does.
    QAction* keyAction(const char* keys) const {
        for (QAction* a : frame.actions()) {
            if (a->shortcut() == QKeySequence(QString::fromLatin1(keys))) {
                return a;
            }
        }
        return nullptr;
    }

    // The window as the user has it, so its keys reach it.
    void activate() {
        frame.activateWindow();
        // Key clicks reach the window's shortcuts only once it is the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    CTavDoc doc{documentsFolder()};
    CMainFrame frame{doc};
};

TEST_F(MainFrameTest, CaptionIsQuelm) {
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quelm"));
    frame.runCommand(cmd::kSave);
    frame.runCommand(cmd::kOpen);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quelm"));
}

// Each menu is compared as a list of "text id" strings, with "-" for a separator placed before any
// item marked separatorBefore. The id comes from the action's data.
TEST_F(MainFrameTest, MenuIsBuiltFromTheTable) {
    const QList<QAction*> menus = frame.menuBar()->actions();
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(mainMenu().size()));
    for (std::size_t m = 0; m < mainMenu().size(); ++m) {
        const MenuDef& def = mainMenu()[m];
        EXPECT_EQ(menus[m]->text(), QString::fromUtf8(def.title));
        QStringList expected;
        for (const MenuItemDef& item : def.items) {
            if (item.separatorBefore) {
                expected << QStringLiteral("-");
            }
            expected << QStringLiteral("%1 %2").arg(item.text).arg(item.id);
        }
        QStringList actual;
        for (QAction* a : menus[m]->menu()->actions()) {
            actual << (a->isSeparator()
                           ? QStringLiteral("-")
                           : QStringLiteral("%1 %2").arg(a->text()).arg(a->data().toInt()));
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(MainFrameTest, ToolBarHasSevenButtonsWithSeparatorsAndTips) {
    QStringList actual;
    for (QAction* a : frame.toolBar()->actions()) {
        if (a->isSeparator()) {
            actual << QStringLiteral("-");
            continue;
        }
        actual << a->toolTip();
        // Every button, not only the first, must be 27×20 and carry an icon.
        EXPECT_EQ(frame.toolBar()->widgetForAction(a)->size(), QSize(27, 20));
        EXPECT_FALSE(a->icon().isNull());
    }
    EXPECT_EQ(actual, QStringList({"Save", "-", "Open", "-", "Start", "-", "Stop", "-", "Print",
                                   "-", "UndoZoom", "-", "Help"}));
    EXPECT_TRUE(frame.toolBar()->isMovable());
    EXPECT_EQ(frame.toolBar()->height(), 30);
}

TEST_F(MainFrameTest, CommandsWithoutOwnersAreDisabledUntilRegistered) {
    // Save has no handler yet, so it is off, while Help Contents and Exit are enabled from the
    // start.
    EXPECT_FALSE(frame.commandAction(cmd::kSave)->isEnabled());
    EXPECT_TRUE(frame.commandAction(cmd::kHelpContents)->isEnabled());
    EXPECT_TRUE(frame.commandAction(cmd::kExit)->isEnabled());

    int saves = 0;
    // The first part of the handler runs the command; after updateCommandUi the action is enabled
    // and triggering it calls the handler once.
    frame.commands().setHandler(cmd::kSave, {[&] { ++saves; }, {}, {}});
    frame.updateCommandUi();
    EXPECT_TRUE(frame.commandAction(cmd::kSave)->isEnabled());
    frame.commandAction(cmd::kSave)->trigger();
    EXPECT_EQ(saves, 1);
}

TEST_F(MainFrameTest, SaveOpenAndPrintKeysRunTheMenuCommands) {
    int saves = 0, opens = 0, prints = 0;
    frame.commands().setHandler(cmd::kSave, {[&] { ++saves; }, {}, {}});
    frame.commands().setHandler(cmd::kOpen, {[&] { ++opens; }, {}, {}});
    frame.commands().setHandler(cmd::kPrint, {[&] { ++prints; }, {}, {}});
    for (const char* keys : {"Ctrl+S", "Ctrl+O", "Ctrl+P"}) {
        QAction* a = keyAction(keys);
        ASSERT_NE(a, nullptr) << keys;
        a->trigger();
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(prints, 1);
    // The editing keys are bound and do nothing.
    for (const char* keys : {"Ctrl+N", "Ctrl+Z", "Alt+Backspace", "Ctrl+X", "Shift+Del", "Ctrl+C",
                             "Ctrl+Ins", "Ctrl+V", "Shift+Ins", "F6", "Shift+F6"}) {
        QAction* a = keyAction(keys);
        ASSERT_NE(a, nullptr) << keys;
        a->trigger();
    }
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quelm"));
}

TEST_F(MainFrameTest, MenuItemsShowTheirKeysAndOnePressRunsTheCommandOnce) {
    struct KeyedItem {
        CommandId id;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    };
    const KeyedItem keyed[] = {
        {cmd::kSave, Qt::Key_S, Qt::ControlModifier, "Ctrl+S"},
        {cmd::kOpen, Qt::Key_O, Qt::ControlModifier, "Ctrl+O"},
        {cmd::kPrint, Qt::Key_P, Qt::ControlModifier, "Ctrl+P"},
        {cmd::kHelpContents, Qt::Key_F1, Qt::NoModifier, "F1"},
        {cmd::kFitYAxis, Qt::Key_F, Qt::ControlModifier, "Ctrl+F"},
        {cmd::kStatistics, Qt::Key_T, Qt::ControlModifier, "Ctrl+T"},
    };
    std::map<CommandId, int> runs;
    for (const KeyedItem& item : keyed) {
        // `id` is captured by value so each handler counts its own command, since `item` is a loop
        // reference.
        frame.commands().setHandler(item.id, {[&runs, id = item.id] { ++runs[id]; }, {}, {}});
    }
    frame.updateCommandUi();
    activate();
    for (const KeyedItem& item : keyed) {
        EXPECT_EQ(frame.commandAction(item.id)->shortcut().toString(QKeySequence::PortableText),
                  QString::fromLatin1(item.shown));
        QTest::keyClick(&frame, item.key, item.modifiers);
        // Exactly 1 shows that one key press is not handled twice. Reading runs[...] here inserts
        // the key, so afterwards `runs` holds every keyed id.
        EXPECT_EQ(runs[item.id], 1) << item.shown;
    }
    for (const MenuDef& menu : mainMenu()) {
        for (const MenuItemDef& item : menu.items) {
            // Every menu item outside the keyed list must have no shortcut.
            if (!runs.contains(item.id)) {
                EXPECT_TRUE(frame.commandAction(item.id)->shortcut().isEmpty()) << item.text;
            }
        }
    }
}

TEST_F(MainFrameTest, F1OpensTheUserGuide) {
    activate();
    QTest::keyClick(&frame, Qt::Key_F1);
    auto* help = frame.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Connecting the meter")));
}

TEST_F(MainFrameTest, PrintNeedsASampleAndAsksForAPrinter) {
    frame.updateCommandUi();
    EXPECT_FALSE(frame.commandAction(cmd::kPrint)->isEnabled());

    // Adding one sample to the live recording is enough to enable Print.
    test::StoreRecorder(doc.live().recording()).add({21.0f, 25.0f, 3.0f, 880.0f, 24.9f});
    frame.updateCommandUi();
    ASSERT_TRUE(frame.commandAction(cmd::kPrint)->isEnabled());

    bool asked = false;
    // The responder notes whether the modal is a print dialog and closes it, so the trigger does
    // not block.
    test::ModalResponder responder([&](QWidget* modal) {
        asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
        modal->close();
    });
    keyAction("Ctrl+P")->trigger();
    EXPECT_TRUE(asked);
}

TEST_F(MainFrameTest, StatusBarPanes) {
    // Only labels that are direct children of the status bar count as panes. The readout pane
    // Second is the third of them, panes[2].
    const auto panes = frame.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 4);
    EXPECT_EQ(panes[0]->width(), 150);
    EXPECT_EQ(panes[1]->width(), 150);
    EXPECT_EQ(panes[2]->width(), 500);
    EXPECT_EQ(frame.statusBar()->height(), 19);

    frame.setReadoutText(CMainFrame::ReadoutPane::Second, QStringLiteral("AirT 23.5"));
    EXPECT_EQ(panes[2]->text(), QStringLiteral("AirT 23.5"));
}

TEST_F(MainFrameTest, MenuPromptsShowInTheMessagePaneThenTheLinkStatusReturns) {
    frame.setLinkStatusText(QStringLiteral("Meter on /dev/ttyUSB0"));
    QStatusTipEvent hover(QStringLiteral("Start recording"));
    QApplication::sendEvent(&frame, &hover);
    EXPECT_EQ(frame.messagePaneText(), QStringLiteral("Start recording"));
    // An empty status tip brings back the link status that was set earlier.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(&frame, &leave);
    EXPECT_EQ(frame.messagePaneText(), QStringLiteral("Meter on /dev/ttyUSB0"));
}

TEST_F(MainFrameTest, LongMessagesTakeTurnsAcrossTheBarAndSettingsProblemsAreToldOnce) {
    // Only the first settings problem is queued; the second is dropped.
    frame.showSettingsProblem(QStringLiteral("Could not read the settings."));
    frame.showSettingsProblem(QStringLiteral("Could not save the settings."));
    frame.showTimedMessage(QStringLiteral("Permission denied on /dev/ttyS0: ..."), 60000);
    frame.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Could not read the settings."));
    const auto panes = frame.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // While a timed message stands, the first pane is hidden, and a menu prompt does not replace
    // the message.
    EXPECT_FALSE(panes[0]->isVisible()) << "the message pane would cover the message";
    // A menu prompt leaves the message standing.
    QStatusTipEvent hover(QStringLiteral("Start recording"));
    QApplication::sendEvent(&frame, &hover);
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Could not read the settings."));

    // Clearing the message stands in for its timeout and moves the queue on to the next one.
    frame.statusBar()->clearMessage(); // as its time runs out
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Permission denied on /dev/ttyS0: ..."));
    frame.statusBar()->clearMessage();
    EXPECT_EQ(frame.timedMessageText(), QString()) << "the second settings problem is not told";
}

TEST_F(MainFrameTest, PortMenuFollowsTheLinkStateAndNamesTheDevices) {
    // With no source attached, the numbered ports are disabled.
    EXPECT_FALSE(frame.commandAction(cmd::kCom1)->isEnabled());
    FakePortMenuSource source;
    frame.setPortMenuSource(&source);
    EXPECT_TRUE(frame.commandAction(cmd::kCom1)->isChecked());
    EXPECT_EQ(frame.commandAction(cmd::kCom3)->statusTip(), QStringLiteral("/dev/ttyUSB2"));

    frame.commandAction(cmd::kCom3)->trigger();
    EXPECT_EQ(source.marked, 3);
    EXPECT_FALSE(frame.commandAction(cmd::kCom1)->isChecked());
    EXPECT_TRUE(frame.commandAction(cmd::kCom3)->isChecked());

    // Another port in use: no mark at all. The meter talking: all disabled.
    source.marked = 9;
    source.enabled = false;
    frame.updateCommandUi();
    for (CommandId id : {cmd::kCom1, cmd::kCom2, cmd::kCom3, cmd::kCom4}) {
        EXPECT_FALSE(frame.commandAction(id)->isChecked());
        EXPECT_FALSE(frame.commandAction(id)->isEnabled());
    }
    EXPECT_FALSE(frame.commandAction(cmd::kOtherCom)->isEnabled());
    EXPECT_FALSE(frame.commandAction(cmd::kOtherCom)->isCheckable());
    // The frame was given a pointer to a local, so it is detached before the local goes away.
    frame.setPortMenuSource(nullptr);
}

TEST_F(MainFrameTest, SerialDevicesSubmenuListsTheMachinesDevicesAndMarksTheOneInUse) {
    QAction* submenu = frame.commandAction(cmd::kSerialDevices);
    ASSERT_NE(submenu->menu(), nullptr);
    EXPECT_EQ(submenu->menu(), frame.serialDeviceMenu());
    EXPECT_FALSE(submenu->isEnabled()) << "no link yet";

    FakePortMenuSource source;
    source.devices = {
        {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "/dev/ttyUSB0", "FTDI", "FT232R"},
        {"/dev/ttyACM0", "/dev/ttyACM0", "", ""},
        {"/dev/serial/by-id/usb-R&D_Probe-if00", "/dev/ttyUSB1", "", ""},
    };
    source.inUse = 1;
    frame.setPortMenuSource(&source);
    EXPECT_TRUE(submenu->isEnabled());
    // Emitting aboutToShow by hand builds the list as opening the menu would. An item shows its
    // path plus "(vendor product)" when both are known, a status tip with the resolved device, and
    // a check on index `inUse`. '&' is doubled so the menu does not read it as a mnemonic.
    emit frame.serialDeviceMenu()->aboutToShow();
    QStringList items;
    for (QAction* item : frame.serialDeviceMenu()->actions()) {
        items << QStringLiteral("%1%2 [%3]")
                     .arg(item->isChecked() ? "* " : "", item->text(), item->statusTip());
    }
    EXPECT_EQ(items,
              QStringList({
                  "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0 (FTDI FT232R) [/dev/ttyUSB0]",
                  "* /dev/ttyACM0 [/dev/ttyACM0]",
                  "/dev/serial/by-id/usb-R&&D_Probe-if00 [/dev/ttyUSB1]",
              }));
    // Triggering an item passes the path it shows, not the resolved device, to the source.
    frame.serialDeviceMenu()->actions().constFirst()->trigger();
    EXPECT_EQ(source.chosen,
              std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"});

    // The meter talking: the devices are not chosen, as the numbered ports are not.
    source.enabled = false;
    frame.updateCommandUi();
    EXPECT_FALSE(submenu->isEnabled());

    // Opened afresh, the list is the machine's of that moment.
    source.enabled = true;
    source.devices.clear();
    frame.updateCommandUi();
    emit frame.serialDeviceMenu()->aboutToShow();
    ASSERT_EQ(frame.serialDeviceMenu()->actions().size(), 1);
    // An empty machine list gives one disabled placeholder item.
    EXPECT_EQ(frame.serialDeviceMenu()->actions().constFirst()->text(), "No serial device found");
    EXPECT_FALSE(frame.serialDeviceMenu()->actions().constFirst()->isEnabled());
    frame.setPortMenuSource(nullptr);
}

// The numbered recent files sit between the File menu's own items and Exit, which keep
// their order and texts.
TEST_F(MainFrameTest, RecentFilesAreNumberedAboveExit) {
    // The File menu is the first action on the menu bar; its items are listed with "-" for
    // separators.
    QMenu* file = frame.menuBar()->actions().constFirst()->menu();
    const auto fileItems = [file] {
        QStringList items;
        for (QAction* action : file->actions()) {
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return items;
    };
    const QStringList own = fileItems();

    RecentFileList list;
    list.assign({"/home/u/Documents/Quelm/hall.RavDat", "/mnt/a/run.RavDat", "/mnt/b/run.RavDat"});
    frame.showRecentFiles(list);
    // The entries are numbered &1 to &3 between their own separator and Exit. The first shows only
    // its file name, the others their full paths, and each status tip holds the full path.
    EXPECT_EQ(fileItems(),
              QStringList({"&Save", "&Open", "&Print", "Export…", "-", "&1 hall.RavDat",
                           "&2 /mnt/a/run.RavDat", "&3 /mnt/b/run.RavDat", "-", "&Exit"}));
    ASSERT_EQ(frame.recentFileActions().size(), 3u);
    EXPECT_EQ(frame.recentFileActions()[0]->statusTip(), "/home/u/Documents/Quelm/hall.RavDat");

    QStringList chosen;
    QObject::connect(&frame, &CMainFrame::recentFileChosen, &frame,
                     [&](const QString& path) { chosen << path; });
    frame.recentFileActions()[1]->trigger();
    EXPECT_EQ(chosen, QStringList({"/mnt/a/run.RavDat"}));

    list.remove("/mnt/a/run.RavDat");
    // Removing an entry and showing the list again rebuilds the entries, and an empty list removes
    // them along with their separator.
    frame.showRecentFiles(list);
    EXPECT_EQ(frame.recentFileActions().size(), 2u);
    frame.showRecentFiles(RecentFileList{});
    EXPECT_EQ(fileItems(), own) << "an empty list leaves the menu as it was";
}

// What the user just did is said at once; a long message it interrupts comes back after.
TEST_F(MainFrameTest, AMessageAboutTheUsersOwnActionIsShownAtOnce) {
    frame.statusBar()->clearMessage();
    frame.showTimedMessage(QStringLiteral("COM1: No serial device /dev/ttyS0"), 60000);
    frame.showTimedMessage(QStringLiteral("The journal could not be written."), 60000);
    // showTimedMessageFirst jumps ahead of the two queued messages; after it clears, they follow
    // in the order they were queued.
    frame.showTimedMessageFirst(QStringLiteral("Saved 3 samples to a.RavDat and a.csv"), 6000);
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Saved 3 samples to a.RavDat and a.csv"));
    frame.statusBar()->clearMessage(); // as its time runs out
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("COM1: No serial device /dev/ttyS0"));
    frame.statusBar()->clearMessage();
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("The journal could not be written."));
    frame.statusBar()->clearMessage();
    // With the queue empty, the message shows at once, and once it clears nothing is left.
    frame.showTimedMessageFirst(QStringLiteral("Exported 3 samples as CSV to a.csv"), 6000);
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Exported 3 samples as CSV to a.csv"));
    frame.statusBar()->clearMessage();
    EXPECT_EQ(frame.timedMessageText(), QString());
}

TEST_F(MainFrameTest, PanelsSitFlushBetweenToolBarAndStatusBar) {
    const CTavView* view = frame.view();
    const QRect toolBar = frame.toolBar()->geometry();
    const QRect statusBar = frame.statusBar()->geometry();
    const QRect meter = view->meterPanel()->geometry();
    const QRect graphBar = view->graphBar()->geometry();
    const QRect alarms = view->alarmPanel()->geometry();
    const QRect strip = view->scrollStrip()->geometry();

    EXPECT_EQ(frame.clientOrigin().y(), toolBar.top());
    // The graph bar starts 1 pixel under the tool bar and the meter panel 2 pixels under it, and
    // the meter panel reaches the status bar with no gap.
    EXPECT_EQ(graphBar.top(), toolBar.bottom() + 1);
    EXPECT_EQ(meter.top(), toolBar.bottom() + 2);
    EXPECT_EQ(meter.bottom() + 1, statusBar.top());
    EXPECT_LT(alarms.bottom(), statusBar.top());
    EXPECT_EQ(meter.width(), 228);
    EXPECT_EQ(graphBar.left(), 228);
    // The graph bar starts where the 228-pixel meter panel ends and stops 3 pixels short of the
    // frame's right edge.
    EXPECT_EQ(graphBar.right(), frame.width() - 3);
    EXPECT_EQ(graphBar.height(), 94);
    EXPECT_EQ(alarms.height(), 104);
    EXPECT_EQ(strip.height(), 25);
    EXPECT_TRUE(frame.rect().contains(alarms));

    // The view between the bars is the live graph's area, under the panels.
    EXPECT_EQ(view->geometry().top(), toolBar.bottom() + 1);
    EXPECT_EQ(view->geometry().bottom() + 1, statusBar.top());
}

TEST_F(MainFrameTest, TooLowForTheAlarmPanelKeepsItsLastPlace) {
    const QRect before = frame.view()->alarmPanel()->geometry();
    // At a client height of 262, the alarm panel keeps its earlier geometry and the meter panel is
    // 262 − 50 = 212 pixels high.
    frame.resize(1600, frame.clientOrigin().y() + 262);
    QApplication::processEvents();
    EXPECT_EQ(frame.view()->alarmPanel()->geometry(), before);
    EXPECT_EQ(frame.view()->meterPanel()->height(), 262 - 50);
}

TEST_F(MainFrameTest, HelpShowsTheGuideFromBesideTheProgram) {
    // The guide must be an HTML file in the same folder as the running executable.
    const QString guide = defaultHelpFile();
    ASSERT_TRUE(QFileInfo::exists(guide)) << guide.toStdString();
    EXPECT_EQ(QFileInfo(guide).fileName(), QStringLiteral("Quelm.html"));
    EXPECT_EQ(QFileInfo(guide).absolutePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());

    frame.runCommand(cmd::kHelpContents);
    auto* help = frame.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Connecting the meter")));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("dialout")));

    // A guide file that does not exist still shows its path in the browser.
    help->showGuide(QStringLiteral("/nonexistent/Quelm.html"));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("/nonexistent/Quelm.html")));
}

TEST_F(MainFrameTest, AboutBoxTexts) {
    CAboutBox about(&frame);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quelm"));
    QStringList texts;
    bool icon = false;
    // Texts are gathered from every label, and at least one label must carry a pixmap for the
    // icon.
    for (QLabel* label : about.findChildren<QLabel*>()) {
        texts << label->text();
        icon = icon || !label->pixmap().isNull();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Quelm Version 2.3")));
    EXPECT_TRUE(texts.contains(QString::fromLatin1(CAboutBox::kSecondLine)));
    EXPECT_TRUE(icon);
}

} // namespace
} // namespace quelm

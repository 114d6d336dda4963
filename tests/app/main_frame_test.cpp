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

    int marked = 1;
    bool enabled = true;
};

class MainFrameTest : public testing::Test {
protected:
    MainFrameTest() {
        frame.resize(1600, 900);
        frame.show();
        QApplication::processEvents();
    }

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
        EXPECT_EQ(frame.toolBar()->widgetForAction(a)->size(), QSize(27, 20));
        EXPECT_FALSE(a->icon().isNull());
    }
    EXPECT_EQ(actual, QStringList({"Save", "-", "Open", "-", "Start", "-", "Stop", "-", "Print",
                                   "-", "UndoZoom", "-", "Help"}));
    EXPECT_TRUE(frame.toolBar()->isMovable());
    EXPECT_EQ(frame.toolBar()->height(), 30);
}

TEST_F(MainFrameTest, CommandsWithoutOwnersAreDisabledUntilRegistered) {
    EXPECT_FALSE(frame.commandAction(cmd::kSave)->isEnabled());
    EXPECT_TRUE(frame.commandAction(cmd::kHelpContents)->isEnabled());
    EXPECT_TRUE(frame.commandAction(cmd::kExit)->isEnabled());

    int saves = 0;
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
        frame.commands().setHandler(item.id, {[&runs, id = item.id] { ++runs[id]; }, {}, {}});
    }
    frame.updateCommandUi();
    activate();
    for (const KeyedItem& item : keyed) {
        EXPECT_EQ(frame.commandAction(item.id)->shortcut().toString(QKeySequence::PortableText),
                  QString::fromLatin1(item.shown));
        QTest::keyClick(&frame, item.key, item.modifiers);
        EXPECT_EQ(runs[item.id], 1) << item.shown;
    }
    for (const MenuDef& menu : mainMenu()) {
        for (const MenuItemDef& item : menu.items) {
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

    test::StoreRecorder(doc.live().recording()).add({21.0f, 25.0f, 3.0f, 880.0f, 24.9f});
    frame.updateCommandUi();
    ASSERT_TRUE(frame.commandAction(cmd::kPrint)->isEnabled());

    bool asked = false;
    test::ModalResponder responder([&](QWidget* modal) {
        asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
        modal->close();
    });
    keyAction("Ctrl+P")->trigger();
    EXPECT_TRUE(asked);
}

TEST_F(MainFrameTest, StatusBarPanes) {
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
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(&frame, &leave);
    EXPECT_EQ(frame.messagePaneText(), QStringLiteral("Meter on /dev/ttyUSB0"));
}

TEST_F(MainFrameTest, LongMessagesTakeTurnsAcrossTheBarAndSettingsProblemsAreToldOnce) {
    frame.showSettingsProblem(QStringLiteral("Could not read the settings."));
    frame.showSettingsProblem(QStringLiteral("Could not save the settings."));
    frame.showTimedMessage(QStringLiteral("Permission denied on /dev/ttyS0: ..."), 60000);
    frame.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Could not read the settings."));
    const auto panes = frame.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    EXPECT_FALSE(panes[0]->isVisible()) << "the message pane would cover the message";
    // A menu prompt leaves the message standing.
    QStatusTipEvent hover(QStringLiteral("Start recording"));
    QApplication::sendEvent(&frame, &hover);
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Could not read the settings."));

    frame.statusBar()->clearMessage(); // as its time runs out
    EXPECT_EQ(frame.timedMessageText(), QStringLiteral("Permission denied on /dev/ttyS0: ..."));
    frame.statusBar()->clearMessage();
    EXPECT_EQ(frame.timedMessageText(), QString()) << "the second settings problem is not told";
}

TEST_F(MainFrameTest, PortMenuFollowsTheLinkStateAndNamesTheDevices) {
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
    frame.setPortMenuSource(nullptr);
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
    EXPECT_EQ(graphBar.top(), toolBar.bottom() + 1);
    EXPECT_EQ(meter.top(), toolBar.bottom() + 2);
    EXPECT_EQ(meter.bottom() + 1, statusBar.top());
    EXPECT_LT(alarms.bottom(), statusBar.top());
    EXPECT_EQ(meter.width(), 228);
    EXPECT_EQ(graphBar.left(), 228);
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
    frame.resize(1600, frame.clientOrigin().y() + 262);
    QApplication::processEvents();
    EXPECT_EQ(frame.view()->alarmPanel()->geometry(), before);
    EXPECT_EQ(frame.view()->meterPanel()->height(), 262 - 50);
}

TEST_F(MainFrameTest, HelpShowsTheGuideFromBesideTheProgram) {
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

    help->showGuide(QStringLiteral("/nonexistent/Quelm.html"));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("/nonexistent/Quelm.html")));
}

TEST_F(MainFrameTest, AboutBoxTexts) {
    CAboutBox about(&frame);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quelm"));
    QStringList texts;
    bool icon = false;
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

/*
 * Holds the main menu, tool bar, accelerator keys and status prompts as static tables and hands
 * them out as spans. Each menu refers to its item array through a span. The two lookups scan the
 * tables linearly and return the first match. acceleratorTarget folds the framework's open and
 * save commands into the program's own. That folding lets menuItemKeys give Ctrl+O to Open and
 * Ctrl+S to Save.
 */
#include "core/resources/menu_table.h"

#include <array>

namespace quelm {
namespace {

using namespace cmd;

// Array order is the order the items appear in the menu; the first item needs no separator, so its
// flag is false.
constexpr std::array kFileItems{
    MenuItemDef{kSave, "&Save", false},
    MenuItemDef{kOpen, "&Open", false},
    MenuItemDef{kPrint, "&Print", false},
    MenuItemDef{kExport, "Export\u2026", false}, // added beside the program's own items
    MenuItemDef{kExit, "&Exit", false},
};

constexpr std::array kRealTimeItems{
    MenuItemDef{kRun, "&Run", false},
    MenuItemDef{kStop, "&Stop", true},
    MenuItemDef{kUndoZoom, "&UndoZoom", false},
    MenuItemDef{kDuctTraverse, "&Duct Traverse\u2026", true},
    MenuItemDef{kFitYAxis, "&Fit Y Axis", true},
    MenuItemDef{kStatistics, "S&tatistics\u2026", false},
};

// kCom1 to kCom4 are consecutive, which fixedPortCommand depends on when it maps a port number to
// a command.
constexpr std::array kComPortItems{
    MenuItemDef{kCom1, "&COM1", false},
    MenuItemDef{kCom2, "&COM2", true},
    MenuItemDef{kCom3, "&COM3", true},
    MenuItemDef{kCom4, "&COM4", true},
    MenuItemDef{kOtherCom, "&Other COM", true},
    MenuItemDef{kSerialDevices, "Serial &Devices", true},
};

constexpr std::array kHelpItems{
    MenuItemDef{kAbout, "&About Quelm...", false},
    MenuItemDef{kHelpContents, "&Contents", true},
};

// The menu table has static storage, so the spans it holds and the span mainMenu returns stay
// valid for the program's whole run.
const std::array kMenus{
    MenuDef{"&File(f)", kFileItems},
    MenuDef{"&RealTime(R)", kRealTimeItems},
    MenuDef{"&COM Port", kComPortItems},
    MenuDef{"&Help(H)", kHelpItems},
};

constexpr std::array kToolBar{
    ToolBarButtonDef{kSave, "Save"},         ToolBarButtonDef{kOpen, "Open"},
    ToolBarButtonDef{kRun, "Start"},         ToolBarButtonDef{kStop, "Stop"},
    ToolBarButtonDef{kPrint, "Print"},       ToolBarButtonDef{kUndoZoom, "UndoZoom"},
    ToolBarButtonDef{kHelpContents, "Help"},
};

// Undo, cut, copy and paste each have two keys. menuItemKeys shows only the first one listed, so
// kEditUndo shows "Ctrl+Z".
constexpr std::array kAccelerators{
    AcceleratorDef{"Ctrl+N", kNewDocument},   AcceleratorDef{"Ctrl+O", kFrameworkOpen},
    AcceleratorDef{"Ctrl+S", kFrameworkSave}, AcceleratorDef{"Ctrl+P", kPrint},
    AcceleratorDef{"Ctrl+Z", kEditUndo},      AcceleratorDef{"Alt+Backspace", kEditUndo},
    AcceleratorDef{"Ctrl+X", kEditCut},       AcceleratorDef{"Shift+Del", kEditCut},
    AcceleratorDef{"Ctrl+C", kEditCopy},      AcceleratorDef{"Ctrl+Ins", kEditCopy},
    AcceleratorDef{"Ctrl+V", kEditPaste},     AcceleratorDef{"Shift+Ins", kEditPaste},
    AcceleratorDef{"F6", kNextPane},          AcceleratorDef{"Shift+F6", kPreviousPane},
    AcceleratorDef{"F1", kHelpContents},      AcceleratorDef{"Ctrl+F", kFitYAxis},
    AcceleratorDef{"Ctrl+T", kStatistics},
};

struct PromptDef {
    CommandId id;
    const char* prompt;
};

// Lookup returns the first entry with a matching id, so the order of entries does not matter while
// each id appears once.
constexpr std::array kPrompts{
    PromptDef{kSave, "Save the recorded data"},
    PromptDef{kOpen, "Open saved recordings in the Graph window"},
    PromptDef{kPrint, "Print the test report"},
    PromptDef{kExit, "Quit the application"},
    PromptDef{kRun, "Start recording"},
    PromptDef{kStop, "Stop recording"},
    PromptDef{kUndoZoom, "Show the whole recording again"},
    PromptDef{kDuctTraverse, "Measure a duct's flow point by point across its cross-section"},
    PromptDef{kFitYAxis, "Choose the smallest Y axis that shows the curves on screen whole"},
    PromptDef{kStatistics, "Show the minimum, mean, maximum and spread of what the graph shows"},
    PromptDef{kOtherCom, "Choose a serial port from 5 to 16"},
    PromptDef{kSerialDevices, "Choose one of the serial devices this machine has, by its name"},
    PromptDef{kExport, "Write the recording as a CSV or JSON file"},
    PromptDef{kAbout, "Display program information and version"},
    PromptDef{kHelpContents, "Open the user guide"},
};

} // namespace

using namespace cmd;

std::span<const MenuDef> mainMenu() {
    return kMenus;
}

std::span<const ToolBarButtonDef> toolBarButtons() {
    return kToolBar;
}

std::span<const AcceleratorDef> accelerators() {
    return kAccelerators;
}

// Ctrl+O and Ctrl+S are bound to the framework's ids; this mapping lets them run the program's own
// Open and Save.
CommandId acceleratorTarget(CommandId id) {
    switch (id) {
    case kFrameworkOpen:
        return kOpen;
    case kFrameworkSave:
        return kSave;
    default:
        return id;
    }
}

const char* menuItemKeys(CommandId id) {
    // Example: for kOpen the entry "Ctrl+O" carries kFrameworkOpen, which maps to kOpen, so
    // "Ctrl+O" is returned. kRun has no key and gives nullptr.
    for (const auto& a : kAccelerators) {
        if (acceleratorTarget(a.id) == id) {
            return a.keys;
        }
    }
    return nullptr;
}

const char* commandPrompt(CommandId id) {
    for (const auto& p : kPrompts) {
        if (p.id == id) {
            return p.prompt;
        }
    }
    // A command with no prompt gets an empty string, never null.
    return "";
}

} // namespace quelm

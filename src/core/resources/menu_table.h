#pragma once
// The main menu, the tool bar and the accelerator keys as tables, so the
// window builds them from one place and tests check the texts and ids.

#include "core/resources/command_ids.h"

#include <span>

namespace quelm {

struct MenuItemDef {
    CommandId id;
    const char* text;
    bool separatorBefore;
};

struct MenuDef {
    const char* title;
    std::span<const MenuItemDef> items;
};

// "&File(f)", "&RealTime(R)", "&COM Port", "&Help(H)" with their items.
std::span<const MenuDef> mainMenu();

struct ToolBarButtonDef {
    CommandId id;
    const char* toolTip;
};

// Buttons in their order on the tool bar; a separator stands between neighbours.
std::span<const ToolBarButtonDef> toolBarButtons();

struct AcceleratorDef {
    const char* keys; // portable key text, e.g. "Ctrl+S", "Shift+Ins"
    CommandId id;
};

std::span<const AcceleratorDef> accelerators();

// The command a key runs: the framework's open and save keys run the program's
// own Open and Save, every other key runs its own command.
CommandId acceleratorTarget(CommandId id);

// The key a menu item of command `id` shows beside its text and answers to: the first
// accelerator that runs the command; null when none does. Further keys of the same
// command stay without a place in the menu.
const char* menuItemKeys(CommandId id);

// The status-bar prompt of a command, empty when it has none.
const char* commandPrompt(CommandId id);

} // namespace quelm

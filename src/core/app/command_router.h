#pragma once
// Routes command ids to the objects that own them. A command nobody handles
// is shown disabled, so menu items of features that are not present stay grey.

#include "core/resources/command_ids.h"

#include <functional>
#include <map>

namespace quelm {

struct CommandHandler {
    std::function<void()> execute;
    std::function<bool()> enabled; // empty: always enabled
    std::function<bool()> checked; // empty: never checked
};

struct CommandState {
    bool enabled = false;
    bool checked = false;
};

class CommandRouter {
public:
    // Replaces any handler the command had.
    void setHandler(CommandId id, CommandHandler handler);
    // Told after each setHandler, so the menu items and keys that show the commands'
    // state follow a command that gains or loses its owner at once.
    void setHandlersChanged(std::function<void()> changed) {
        handlersChanged_ = std::move(changed);
    }

    // Runs the handler when there is one and it is enabled; true when it ran.
    bool execute(CommandId id) const;

    CommandState state(CommandId id) const;

private:
    std::map<CommandId, CommandHandler> handlers_;
    std::function<void()> handlersChanged_;
};

} // namespace quelm

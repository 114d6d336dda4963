/*
 * Maps command ids to handlers and works out each command's enabled and checked state from
 * whichever of the handler's functions are set.
 */
#include "core/app/command_router.h"

namespace quelm {

void CommandRouter::setHandler(CommandId id, CommandHandler handler) {
    handlers_[id] = std::move(handler);
    if (handlersChanged_) {
        handlersChanged_();
    }
}

bool CommandRouter::execute(CommandId id) const {
    if (!state(id).enabled) {
        return false;
    }
    // at() cannot miss here, because an enabled state implies a stored handler with an execute
    // function.
    handlers_.at(id).execute();
    return true;
}

CommandState CommandRouter::state(CommandId id) const {
    const auto it = handlers_.find(id);
    // An entry whose execute function is empty counts as no handler, so the command is disabled
    // and unchecked.
    if (it == handlers_.end() || !it->second.execute) {
        return {};
    }
    const CommandHandler& h = it->second;
    // An empty enabled function counts as enabled, and an empty checked function as unchecked.
    return {!h.enabled || h.enabled(), h.checked && h.checked()};
}

} // namespace quelm

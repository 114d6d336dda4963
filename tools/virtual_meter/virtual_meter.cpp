/*
 * Turns command bytes into key presses and a send schedule, and hands out frames on that schedule.
 * receive feeds the bytes to the command stream and acts on each completed command. sending,
 * nextFrameAt and frameDue read the same heard time and next-frame time, so frames come only
 * within kListenWindowMs of the last start or keep-alive.
 */
#include "virtual_meter/virtual_meter.h"

namespace quelm::vmeter {

VirtualMeter::VirtualMeter(int periodMs, std::uint32_t seed, Drift drift)
    : periodMs_(periodMs > 0 ? periodMs : kDefaultPeriodMs), model_(seed, drift) {}

std::vector<MeterCommand> VirtualMeter::receive(std::span<const std::uint8_t> bytes,
                                                std::int64_t nowMs) {
    std::vector<MeterCommand> commands = commands_.feed(bytes);
    for (const MeterCommand& command : commands) {
        if (!model_.isOn()) {
            // Switched off, the meter hears only its Power key.
            if (command.kind == MeterCommand::Kind::Packet) {
                if (const auto action = keyActionFor(command.packet)) {
                    model_.pressKey(action->key, action->doubleClick);
                }
            }
            continue;
        }
        if (command.kind == MeterCommand::Kind::KeepAlive || command.isStart()) {
            // Only a command heard while silent resets the schedule, one period out. While
            // sending, keep-alives leave the cadence alone.
            if (!sending(nowMs)) {
                nextFrameAt_ = nowMs + periodMs_;
            }
            heardAt_ = nowMs;
        } else if (const auto action = keyActionFor(command.packet)) {
            model_.pressKey(action->key, action->doubleClick);
        }
    }
    return commands;
}

bool VirtualMeter::sending(std::int64_t nowMs) const {
    return model_.isOn() && heardAt_ && nowMs - *heardAt_ <= kListenWindowMs;
}

std::optional<std::int64_t> VirtualMeter::nextFrameAt(std::int64_t nowMs) const {
    if (!sending(nowMs)) {
        return std::nullopt;
    }
    return nextFrameAt_;
}

std::optional<std::vector<std::uint8_t>> VirtualMeter::frameDue(std::int64_t nowMs) {
    if (!sending(nowMs) || nowMs < nextFrameAt_) {
        return std::nullopt;
    }
    nextFrameAt_ += periodMs_;
    // With a period of 1000, next at 5000 and a call at 7200, next becomes 6000. That is not past
    // 7200, so next becomes 8200 instead.
    if (nextFrameAt_ <= nowMs) {
        nextFrameAt_ = nowMs + periodMs_; // fell behind: keep the period from now
    }
    return encodeFrame(model_.measure());
}

} // namespace quelm::vmeter

/*
 * Turns incoming bytes into commands one at a time, keeping a part-received packet in partial_ and
 * have_ across feed calls, so a packet cut across reads still comes out whole.
 */
#include "virtual_meter/command_stream.h"

namespace quelm::vmeter {

namespace {

// The fixed bytes that open every packet.
constexpr std::array<std::uint8_t, 3> kPacketHead{0xFF, 0xAA, 0x55};

} // namespace

std::vector<MeterCommand> CommandStream::feed(std::span<const std::uint8_t> bytes) {
    std::vector<MeterCommand> commands;
    for (const std::uint8_t byte : bytes) {
        take(byte, commands);
    }
    return commands;
}

void CommandStream::take(std::uint8_t byte, std::vector<MeterCommand>& out) {
    // With FF FF AA 55 the second FF breaks the header and resets have_, then opens a new packet
    // itself below.
    if (have_ > 0 && have_ < kPacketHead.size() && byte != kPacketHead[have_]) {
        have_ = 0; // not a packet after all: look at this byte afresh
    }
    if (have_ == 0) {
        // A keep-alive byte counts only between packets; inside one it is taken as packet data.
        if (byte == kKeepAliveByte) {
            out.push_back({MeterCommand::Kind::KeepAlive});
        } else if (byte == kPacketHead[0]) {
            partial_[have_++] = byte;
        }
        return;
    }
    partial_[have_++] = byte;
    if (have_ < partial_.size()) {
        return;
    }
    have_ = 0;
    const KeyCommand command{partial_[3], partial_[4], partial_[5]};
    // Past the header no byte is checked until the packet is full; it is kept only if rebuilding
    // it from bytes 3 to 5 gives every byte back, else it is dropped without a word.
    if (packetFor(command) == partial_) {
        out.push_back({MeterCommand::Kind::Packet, command});
    }
}

} // namespace quelm::vmeter

#pragma once
// Faults the virtual meter can put on the line on demand.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quelm::vmeter {

enum class Fault {
    Silence,    // no frames until lifted
    Garbage,    // the next frame is replaced by bytes that are no frame
    SplitFrame, // the next frame is written in two parts with a pause between
    BadTrailer, // the next frame carries a wrong byte 48
    MidRead,    // the next frame follows stray bytes in the same write
    Vanish,     // the device disappears until it returns
};

inline constexpr Fault kAllFaults[] = {Fault::Silence,    Fault::Garbage, Fault::SplitFrame,
                                       Fault::BadTrailer, Fault::MidRead, Fault::Vanish};

// "silence", "garbage", "split", "bad-trailer", "mid-read", "vanish".
std::string_view faultName(Fault fault);
std::optional<Fault> parseFault(std::string_view name);

// Bytes that are no frame: long enough to raise a receive event on their own.
inline constexpr std::size_t kGarbageLength = 60;
// Stray bytes in front of a frame that starts mid-read.
inline constexpr std::size_t kStrayLength = 7;
// Where a split frame is cut.
inline constexpr std::size_t kSplitAt = 20;

// The writes that carry one frame under a per-frame fault (Garbage, SplitFrame,
// BadTrailer, MidRead); any other fault or none leaves the frame as one write.
std::vector<std::vector<std::uint8_t>> faultedWrites(const std::vector<std::uint8_t>& frame,
                                                     std::optional<Fault> fault);

} // namespace quelm::vmeter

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
    SplitFrame, // the next frame is written in two parts with a pause between (FrameFaults)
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
// Shapes the writes of each frame under the faults. A split frame is cut one byte further
// on than the one before: after its first byte, then after its second, on to before its
// last, and from the first again, so that a long run has cut frames at every offset.
class FrameFaults {
public:
    // The writes that carry one frame under a per-frame fault (Garbage, SplitFrame,
    // BadTrailer, MidRead); any other fault or none leaves the frame as one write, and so
    // does a split of a frame too short to cut.
    std::vector<std::vector<std::uint8_t>> writesFor(const std::vector<std::uint8_t>& frame,
                                                     std::optional<Fault> fault);

private:
    // Where the next split frame of `length` bytes (two or more) is cut: 1 to length - 1.
    std::size_t nextCut(std::size_t length);

    std::size_t lastCut_ = 0;
};

} // namespace quelm::vmeter

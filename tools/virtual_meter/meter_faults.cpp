/*
 * Maps fault names to and from Fault, and turns one frame into the writes that carry it under a
 * fault; FrameFaults keeps only the last cut, so successive split frames are cut at growing
 * offsets.
 */
#include "virtual_meter/meter_faults.h"

#include "core/meter/frame_layout.h"

#include <cstddef>

namespace quelm::vmeter {

std::string_view faultName(Fault fault) {
    switch (fault) {
    case Fault::Silence:
        return "silence";
    case Fault::Garbage:
        return "garbage";
    case Fault::SplitFrame:
        return "split";
    case Fault::BadTrailer:
        return "bad-trailer";
    case Fault::MidRead:
        return "mid-read";
    case Fault::Vanish:
        return "vanish";
    }
    return "";
}

std::optional<Fault> parseFault(std::string_view name) {
    // An exact, case-sensitive match over kAllFaults; an unknown name gives nullopt.
    for (const Fault fault : kAllFaults) {
        if (faultName(fault) == name) {
            return fault;
        }
    }
    return std::nullopt;
}

std::size_t FrameFaults::nextCut(std::size_t length) {
    // For a 50-byte frame the cuts run 1, 2, ... 49, then 49 % 49 + 1 = 1 again; a frame of
    // another length still gets a cut from 1 to length - 1.
    lastCut_ = lastCut_ % (length - 1) + 1;
    return lastCut_;
}

std::vector<std::vector<std::uint8_t>>
FrameFaults::writesFor(const std::vector<std::uint8_t>& frame, std::optional<Fault> fault) {
    if (!fault) {
        return {frame};
    }
    switch (*fault) {
    case Fault::Garbage: {
        // A fixed walk through the byte values; it never starts like a frame.
        std::vector<std::uint8_t> garbage(kGarbageLength);
        for (std::size_t i = 0; i < garbage.size(); ++i) {
            // The cast keeps the low eight bits, so the walk wraps past 255.
            garbage[i] = static_cast<std::uint8_t>(0x35 + 0x4F * i);
        }
        return {garbage};
    }
    case Fault::SplitFrame: {
        if (frame.size() < 2) {
            break;
        }
        const auto cut = frame.begin() + static_cast<std::ptrdiff_t>(nextCut(frame.size()));
        return {{frame.begin(), cut}, {cut, frame.end()}};
    }
    case Fault::BadTrailer: {
        std::vector<std::uint8_t> bad = frame;
        // The complement of kTrailer always differs from it; the frame must reach kTrailerOffset.
        bad[frame::kTrailerOffset] = static_cast<std::uint8_t>(~frame::kTrailer);
        return {bad};
    }
    case Fault::MidRead: {
        std::vector<std::uint8_t> shifted(kStrayLength, 0x00);
        shifted.insert(shifted.end(), frame.begin(), frame.end());
        return {shifted};
    }
    case Fault::Silence:
    case Fault::Vanish:
        break;
    }
    return {frame};
}

} // namespace quelm::vmeter

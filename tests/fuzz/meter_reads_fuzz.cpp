// libFuzzer harness: the serial line's bytes, arriving in arbitrary pieces, go the way the
// program takes them: the port's receive event, the link's read, the live session's decoder
// and its consumers (the recording, the alarms), then the session's listeners. The link's
// ticks, a line error and Run, Stop and the sample timer come between the reads. No read
// may crash, leave undefined behaviour, give a value that is neither a reading nor no-data
// or a text that shows "nan" or "inf"; each data event is a frame or a dropped read with its
// reason; and what was recorded is saved and read back whole.
//
// Input: steps one after the other. A step byte below kFirstAction is a read of that many
// of the bytes after it; from kFirstAction on it is one of the actions below.

#include "core/formats/data_file.h"
#include "core/meter/meter_session.h"
#include "core/session/live_session.h"

#include "fuzz/reading_checks.h"
#include "meter/fake_link_port.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace quelm {
namespace {

constexpr std::uint8_t kFirstAction = 0xF0;
enum class Action : std::uint8_t { Watchdog, KeepAlive, LineError, Run, SampleTick, Stop };
constexpr int kActionCount = static_cast<int>(Action::Stop) + 1;
constexpr int kSampleRateSeconds = 1;
// Any moment will do; each step moves on by a second, as the meter's frames do.
constexpr CalendarTime kFirstEventTime = 1'780'000'000;

// Checks what the listeners are told against the reading the consumers were given.
class ListenerCheck final : public SessionListener {
public:
    explicit ListenerCheck(const LiveSession& live) : live_(live) {}

    void frameDecoded(std::span<const std::uint8_t>, const MeterReading& reading) override {
        fuzz::requireShowable(reading, live_.alarms().extremeTexts());
        ++told_;
    }
    void readDropped(std::span<const std::uint8_t>, std::string_view reason) override {
        if (reason.empty()) {
            std::abort();
        }
        ++told_;
    }

    int told() const { return told_; }

private:
    const LiveSession& live_;
    int told_ = 0;
};

void requireCommittedValues(const LiveSampleStore& store) {
    for (int i = 0; i < store.sampleCount(); ++i) {
        fuzz::requireValues(store.sampleAt(i));
    }
}

// Save's way: the recording as a data file, which must read back with every sample.
void requireSavedWhole(const LiveSession& live) {
    const Recording recording = live.snapshot();
    const auto bytes = encodeDataFile(recording);
    const Result<Recording> again = readDataFile(std::span(bytes));
    if (!again.ok() || again->sampleCount() != recording.sampleCount()) {
        std::abort();
    }
}

void replay(std::span<const std::uint8_t> rest) {
    test::FakeLinkPort port;
    LiveSession live([] { return AlarmLimits{}; }, nullptr);
    MeterSession session(port, MeterLink::kDefaultPort, live.reading());
    ListenerCheck listener(live);
    session.addListener(listener);
    session.link().openPort();
    PresetRunPrompts prompts(kSampleRateSeconds);

    CalendarTime now = kFirstEventTime;
    while (!rest.empty()) {
        const std::uint8_t step = rest.front();
        rest = rest.subspan(1);
        ++now;
        if (step < kFirstAction) {
            const std::size_t n = std::min<std::size_t>(step, rest.size());
            port.waiting.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
            rest = rest.subspan(n);
            port.event = kCommEventReceive;
            const int toldBefore = listener.told();
            session.receiveEvent(now);
            if (listener.told() != toldBefore + 1 || !port.waiting.empty()) {
                std::abort(); // a data event is read whole, and told once
            }
            continue;
        }
        switch (static_cast<Action>((step - kFirstAction) % kActionCount)) {
        case Action::Watchdog:
            session.watchdogTick();
            break;
        case Action::KeepAlive:
            session.keepAliveTick();
            break;
        case Action::LineError:
            port.event = kCommEventLineError;
            session.receiveEvent(now);
            break;
        case Action::Run:
            live.recording().run(prompts);
            break;
        case Action::SampleTick:
            live.recording().sampleTimerTick();
            break;
        case Action::Stop:
            live.recording().stop();
            break;
        }
    }
    requireCommittedValues(live.store());
    requireSavedWhole(live);
}

} // namespace
} // namespace quelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quelm::replay(std::span(data, size));
    return 0;
}

/*
 * Builds the JSON export text by joining strings, not through a JSON value tree, so the field
 * order and indentation follow the layout in json_export.h exactly. recordingObject writes the
 * fixed fields, then the units and one sampleObject line per sample. encodeJsonExport wraps the
 * objects in a "recordings" list unless exactly one recording is given. jsonString is shared with
 * the other JSON code for quoting.
 */
#include "core/formats/json_export.h"

#include "core/common/channel_descriptors.h"
#include "core/formats/table_export.h"

#include <cstdio>

namespace quelm {

namespace {

constexpr const char* kIndent = "  ";
constexpr const char* kNull = "null";
constexpr unsigned char kFirstPrintable = 0x20;

std::string member(const char* key, const std::string& value) {
    return jsonString(key) + ": " + value;
}

std::string stringOrNull(const std::string& text) {
    // An empty text, such as an absent time or unit, is written as null rather than "".
    return text.empty() ? kNull : jsonString(text);
}

// A unit the recording does not name (no velocity unit) is null.
std::string unitsObject(const ColumnUnits& units) {
    std::string out = "{";
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        // No comma goes before the member of channel 0, so that descriptor has to come first for
        // the object to be well formed.
        out += (channel.channel == 0 ? "" : ", ") +
               member(channel.jsonKey, stringOrNull(columnUnit(units, channel.channel)));
    }
    return out + "}";
}

std::string sampleObject(const Recording& recording, std::size_t k) {
    std::string out = "{" + member("time", stringOrNull(isoSampleTime(recording, k)));
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        out += ", " +
               member(channel.jsonKey, plainValue(recording, k, channel.channel).value_or(kNull));
    }
    return out + "}";
}

// The object of one recording, its lines after the first indented by `indent`.
std::string recordingObject(const Recording& recording, const std::string& indent) {
    const std::string inner = indent + kIndent;
    const std::string fields[] = {
        member("start", stringOrNull(isoStartTime(recording))),
        member("sampleRate", std::to_string(recording.sampleRate)),
        member("sampleCount", std::to_string(recording.samples.size())),
        member("yGain", std::to_string(recording.yAxis.yGain)),
        member("yOffset", std::to_string(recording.yAxis.yOffset)),
        member("units", unitsObject(columnUnits(recording.units))),
    };
    std::string out = "{\n";
    // Every fixed field takes a trailing comma because "samples" always follows it.
    for (const std::string& field : fields) {
        out += inner + field + ",\n";
    }
    out += inner + jsonString("samples") + ": [";
    for (std::size_t k = 0; k < recording.samples.size(); ++k) {
        out += (k == 0 ? "\n" : ",\n") + inner + kIndent + sampleObject(recording, k);
    }
    // With no samples the list closes on the same line: "samples": [].
    out += recording.samples.empty() ? "]\n" : "\n" + inner + "]\n";
    return out + indent + "}";
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < kFirstPrintable) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string encodeJsonExport(std::span<const Recording> recordings) {
    // Exactly one recording is written bare. None gives {"recordings": []}, and two or more give a
    // list with each object indented four spaces.
    if (recordings.size() == 1) {
        return recordingObject(recordings.front(), "") + "\n";
    }
    const std::string inner = std::string(kIndent) + kIndent;
    std::string out = "{\n" + std::string(kIndent) + jsonString("recordings") + ": [";
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        out += (i == 0 ? "\n" : ",\n") + inner + recordingObject(recordings[i], inner);
    }
    out += recordings.empty() ? "]\n" : "\n" + std::string(kIndent) + "]\n";
    return out + "}\n";
}

} // namespace quelm

#pragma once
// The JSON export, for scripts: UTF-8, a recording as one object,
//
//   {
//     "start": "2026-12-13T08:10:38",
//     "sampleRate": 2,
//     "sampleCount": 2,
//     "yGain": 10,
//     "yOffset": 0,
//     "units": {"airT": "degC", "irT": "degC", "airV": "m/s", "cfm": "CFM", "cmm": "CMM"},
//     "samples": [
//       {"time": "2026-12-13T08:10:38", "airT": 21.5, "irT": 24.7, "airV": 1.24, ...},
//       {"time": "2026-12-13T08:10:40", "airT": null, "irT": 24.8, "airV": 1.30, ...}
//     ]
//   }
//
// the start and the sample times local, in ISO 8601; the sample rate in whole seconds; the
// values plain numbers in the recording's units (table_export.h), null where there is no
// reading; "airV" of the units null when the recording names no velocity unit. Several
// recordings make {"recordings": [...]}, one such object each, in the order given.

#include "core/common/recording.h"

#include <span>
#include <string>
#include <string_view>

namespace quelm {

// `text` (UTF-8) as a JSON string: quoted, with quotes, backslashes and control
// characters escaped.
std::string jsonString(std::string_view text);

// The export of one or more recordings, ending in a line end.
std::string encodeJsonExport(std::span<const Recording> recordings);

} // namespace quelm

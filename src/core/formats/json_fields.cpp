/*
 * Implements the member readers. Each getter looks the key up; a missing required member, a wrong
 * kind or an out-of-range number notes one sentence into the shared JsonProblem and yields a
 * fallback. Required getters call find only to note absence, then delegate to their Or form, which
 * looks the key up again and returns the fallback silently when it is missing. Nested readers
 * share the same JsonProblem, so the first problem anywhere in the document wins.
 */
#include "core/formats/json_fields.h"

#include "core/formats/json_export.h"

#include <cmath>
#include <limits>

namespace quelm {

namespace {

// What a sentence quotes of a text a file holds.
constexpr std::size_t kLongestQuote = 40;

// A function-local static, so a JsonFields built on it, which keeps only a reference, never
// outlives the object it reads.
const JsonValue& emptyObject() {
    static const JsonValue empty{JsonObject{}};
    return empty;
}

const JsonArray& emptyList() {
    static const JsonArray empty;
    return empty;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void JsonProblem::note(std::string sentence) {
    // Later problems are dropped, so the order of the reads decides which sentence the user sees.
    if (!sentence_) {
        sentence_ = std::move(sentence);
    }
}

JsonFields::JsonFields(const JsonValue& object, std::string prefix, JsonProblem& problem)
    : object_(object), prefix_(std::move(prefix)), problem_(problem) {}

void JsonFields::noteOf(std::string_view key, std::string_view clause) {
    problem_.note(prefix_ + std::string(key) + " " + std::string(clause) + ".");
}

const JsonValue* JsonFields::find(std::string_view key, Need need) {
    const JsonValue* value = object_.member(key);
    if (value == nullptr && need == Need::Required) {
        noteOf(key, "is missing");
    }
    return value;
}

double JsonFields::number(std::string_view key) {
    // A missing key is noted here as "is missing"; numberOr then finds it absent and adds nothing.
    // A present value of the wrong kind is noted there instead.
    find(key, Need::Required);
    return numberOr(key, 0.0);
}

double JsonFields::numberOr(std::string_view key, double fallback) {
    const JsonValue* value = find(key, Need::Optional);
    if (value == nullptr) {
        return fallback;
    }
    if (value->number() == nullptr) {
        noteOf(key, "is not a number");
        return fallback;
    }
    return *value->number();
}

std::optional<double> JsonFields::numberOrNull(std::string_view key) {
    const JsonValue* value = find(key, Need::Optional);
    if (value == nullptr || value->isNull()) {
        return std::nullopt;
    }
    if (value->number() == nullptr) {
        noteOf(key, "is not a number or null");
        return std::nullopt;
    }
    return *value->number();
}

int JsonFields::wholeNumber(std::string_view key) {
    find(key, Need::Required);
    return wholeNumberOr(key, 0);
}

int JsonFields::wholeNumberOr(std::string_view key, int fallback) {
    const JsonValue* value = find(key, Need::Optional);
    if (value == nullptr) {
        return fallback;
    }
    const std::optional<int> whole =
        value->number() ? wholeNumberOf(*value->number()) : std::nullopt;
    if (!whole) {
        noteOf(key, "is not a whole number");
        return fallback;
    }
    return *whole;
}

std::string JsonFields::text(std::string_view key) {
    find(key, Need::Required);
    return textOr(key, {});
}

std::string JsonFields::textOr(std::string_view key, std::string fallback) {
    const JsonValue* value = find(key, Need::Optional);
    if (value == nullptr) {
        return fallback;
    }
    if (value->string() == nullptr) {
        noteOf(key, "is not a string");
        return fallback;
    }
    return *value->string();
}

const JsonArray& JsonFields::list(std::string_view key) {
    find(key, Need::Required);
    return listOrEmpty(key);
}

const JsonArray& JsonFields::listOrEmpty(std::string_view key) {
    const JsonValue* value = find(key, Need::Optional);
    if (value == nullptr) {
        return emptyList();
    }
    if (value->array() == nullptr) {
        noteOf(key, "is not a list");
        return emptyList();
    }
    return *value->array();
}

JsonFields JsonFields::object(std::string_view key, std::string prefix) {
    find(key, Need::Required);
    return objectOrEmpty(key, std::move(prefix));
}

JsonFields JsonFields::objectOrEmpty(std::string_view key, std::string prefix) {
    const JsonValue* value = find(key, Need::Optional);
    // A member of the wrong kind is noted, yet a reader is still returned over the empty object.
    // Later reads through it fall back without touching the bad value.
    if (value != nullptr && value->object() == nullptr) {
        noteOf(key, "is not an object");
    }
    const bool usable = value != nullptr && value->object() != nullptr;
    return JsonFields(usable ? *value : emptyObject(), std::move(prefix), problem_);
}

std::optional<int> wholeNumberOf(double value) {
    // The negated range test also rejects NaN, whose comparisons are all false. 3.0 gives 3, while
    // 2.5 and 3e10 give nothing.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ||
        std::trunc(value) != value) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string quotedText(std::string_view text) {
    if (text.size() <= kLongestQuote) {
        return jsonString(text);
    }
    std::size_t cut = kLongestQuote;
    // The text is longer than kLongestQuote, so text[cut] exists. Stepping back over continuation
    // bytes leaves the cut before the lead byte of the character that straddles it. A 50-byte
    // ASCII text becomes its first 40 bytes and "...".
    while (cut > 0 && isContinuationByte(text[cut])) {
        --cut;
    }
    return jsonString(std::string(text.substr(0, cut)) + "...");
}

} // namespace quelm

#pragma once
// Reading the members of a JSON document's objects as the kinds a file format gives them,
// each problem said as a sentence that names the member ("The traverse file's duct
// diameter_mm is not a number."). Only the first problem is kept: once one is found, what
// is read after it is never used, so the reads go on with fallbacks instead of each caller
// stopping at every member. Members a format does not know are left alone, which is what
// lets an older program read a newer file of the same version.

#include "core/formats/json_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace quelm {

// The first thing found wrong in a document.
class JsonProblem {
public:
    // Kept only when nothing was found before.
    void note(std::string sentence);
    bool found() const { return sentence_.has_value(); }
    // Only when found().
    const std::string& sentence() const { return *sentence_; }

private:
    std::optional<std::string> sentence_;
};

// The members of one object. A problem's sentence is `prefix`, the key and what is wrong:
// "is missing.", "is not a number.", ... A read that finds a problem gives its fallback (0,
// an empty text or list, an object without members).
class JsonFields {
public:
    // `object` must outlive the reads; anything but an object reads as one without members.
    JsonFields(const JsonValue& object, std::string prefix, JsonProblem& problem);

    // Members that must be there.
    double number(std::string_view key);
    // A number without a fraction, within int.
    int wholeNumber(std::string_view key);
    std::string text(std::string_view key);
    const JsonArray& list(std::string_view key);
    JsonFields object(std::string_view key, std::string prefix);

    // Members that may be missing, and take the fallback then.
    double numberOr(std::string_view key, double fallback);
    int wholeNumberOr(std::string_view key, int fallback);
    std::string textOr(std::string_view key, std::string fallback);
    // Missing or null: nothing.
    std::optional<double> numberOrNull(std::string_view key);
    const JsonArray& listOrEmpty(std::string_view key);
    JsonFields objectOrEmpty(std::string_view key, std::string prefix);

    // Notes "<prefix><key> <clause>." for what the caller finds wrong with a member.
    void noteOf(std::string_view key, std::string_view clause);

private:
    enum class Need { Required, Optional };
    // The member, or nothing (a missing required one noted).
    const JsonValue* find(std::string_view key, Need need);

    const JsonValue& object_;
    std::string prefix_;
    JsonProblem& problem_;
};

// A number as a whole int, or nothing when it has a fraction or lies beyond int.
std::optional<int> wholeNumberOf(double value);

// A text a file holds, fit to be quoted in a sentence: cut to a few dozen bytes (not inside
// a character), in double quotes, control characters escaped as JSON does.
std::string quotedText(std::string_view text);

} // namespace quelm

#pragma once
// JSON as the files Quelm reads and writes it: a strict reader of UTF-8 text into a tree of
// values, and a writer of such a tree. The reader takes exactly what RFC 8259 allows (and a
// UTF-8 byte order mark before it, which editors add), within bounds on the text's length,
// on how deep values nest and on how many there are, so that no text can exhaust the stack
// or the memory. What it refuses is said with the place: the byte, and the line and column
// an editor shows.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quelm {

class JsonValue;
struct JsonMember;
using JsonArray = std::vector<JsonValue>;
// The members of an object in the order of the text; no key appears twice.
using JsonObject = std::vector<JsonMember>;

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Defined below JsonMember: making the variant needs every kind it holds complete.
    JsonValue();
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    JsonValue(int value);
    JsonValue(double value);
    JsonValue(const char* value);
    JsonValue(std::string value);
    JsonValue(JsonArray value);
    JsonValue(JsonObject value);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    // The value when it is of that kind, else nothing.
    const bool* boolean() const { return std::get_if<bool>(&data_); }
    const double* number() const { return std::get_if<double>(&data_); }
    const std::string* string() const { return std::get_if<std::string>(&data_); }
    const JsonArray* array() const { return std::get_if<JsonArray>(&data_); }
    const JsonObject* object() const { return std::get_if<JsonObject>(&data_); }
    // The value of an object's member; nothing when this is no object or has no such key.
    const JsonValue* member(std::string_view key) const;

    bool operator==(const JsonValue& other) const;

private:
    // In the order of Kind.
    std::variant<std::monostate, bool, double, std::string, JsonArray, JsonObject> data_;
};

struct JsonMember {
    std::string key;
    JsonValue value;

    bool operator==(const JsonMember&) const = default;
};

inline JsonValue::JsonValue() = default;
inline JsonValue::JsonValue(std::nullptr_t) {}
inline JsonValue::JsonValue(bool value) : data_(value) {}
inline JsonValue::JsonValue(int value) : data_(static_cast<double>(value)) {}
inline JsonValue::JsonValue(double value) : data_(value) {}
inline JsonValue::JsonValue(const char* value) : data_(std::string(value)) {}
inline JsonValue::JsonValue(std::string value) : data_(std::move(value)) {}
inline JsonValue::JsonValue(JsonArray value) : data_(std::move(value)) {}
inline JsonValue::JsonValue(JsonObject value) : data_(std::move(value)) {}

// What the reader takes at most. The defaults hold any file Quelm writes many times over.
struct JsonLimits {
    std::size_t longestText = std::size_t{16} << 20;
    // Arrays and objects inside one another.
    int deepestNesting = 64;
    // Values of any kind, each array and object counted too.
    std::size_t mostValues = 2'000'000;
};

// Where a text stops being JSON and why.
struct JsonError {
    std::size_t offset = 0; // bytes from the start of the text
    std::size_t line = 1;   // from 1
    std::size_t column = 1; // from 1, in characters (UTF-8 sequences) of the line
    // A clause in lower case, without a full stop: "a string is not closed".
    std::string problem;

    // "line 3, column 14 (byte 57)".
    std::string where() const;
};

struct JsonParse {
    std::optional<JsonValue> value; // the whole text's value
    JsonError error;                // when there is no value

    bool ok() const { return value.has_value(); }
};

// The value of a whole text: one value, blanks around it and nothing else. Numbers are read
// as doubles; one too large for a double, or too small to be told from 0 (1e400, 1e-400), is
// refused. Strings are UTF-8 with their escapes resolved, \u escapes of surrogate pairs made
// into one character.
JsonParse parseJson(std::string_view text, const JsonLimits& limits = {});

// A number as JSON writes it whatever the locale: the shortest text that reads back as the
// same double ("0.1", "62.8", "1e+21"), "0" for zero of either sign, "null" when it is not
// finite, which JSON cannot hold.
std::string jsonNumberText(double value);

// A value as indented JSON text, two blanks a level: an array or object that holds no array
// or object stays on one line, the others put each item on its own. No line end at the end.
std::string writeJson(const JsonValue& value);

} // namespace quelm

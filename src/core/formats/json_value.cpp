/*
 * Parses JSON text into JsonValue trees and writes them back as indented text. parseJson runs a
 * recursive-descent Parser that moves one position through the text and stops at the first
 * problem, recording its byte offset and sentence. The Parser enforces the JsonLimits on text
 * length, value count and nesting depth, and errorAt turns the failing offset into a line and
 * column. Strings are kept as validated UTF-8, with escapes decoded into them. writeJson walks a
 * value recursively and puts an array or object on one line when none of its direct items is
 * itself an array or object.
 */
#include "core/formats/json_value.h"

#include "core/formats/json_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <system_error>

namespace quelm {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kIndent = "  ";

// UTF-16 surrogates, which \u escapes use for characters beyond U+FFFF.
constexpr std::uint32_t kFirstHighSurrogate = 0xD800;
constexpr std::uint32_t kFirstLowSurrogate = 0xDC00;
constexpr std::uint32_t kLastLowSurrogate = 0xDFFF;
constexpr std::uint32_t kFirstSupplementary = 0x10000;
constexpr int kSurrogateBits = 10;
constexpr std::size_t kHexDigitsOfEscape = 4;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isContinuationByte(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when there is none there: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    // Reads the byte at an offset from `at`. The caller passes an `at` inside the text, and the
    // length test below runs before any byte after the first is read.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // The range of the second byte, narrower than a continuation byte's after some leads.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms, and F5 to FF no code point, so those leads fall
    // to the last branch; a lone continuation byte from 80 to BF does too.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // overlong below U+0800
        high = lead == 0xED ? 0x9F : high; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;   // overlong below U+10000
        high = lead == 0xF4 ? 0x8F : high; // above U+10FFFF
    } else {
        return 0;
    }
    // E0 9F BF, an overlong form of U+07FF, fails here on its second byte, while E0 A0 80 (U+0800)
    // passes. ED A0 80 would be a surrogate and fails the same way.
    if (text.size() - at < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuationByte(byte(i))) {
            return 0;
        }
    }
    return length;
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
    const auto add = [&](std::uint32_t byte) { out += static_cast<char>(byte); };
    if (codePoint < 0x80) {
        add(codePoint);
    } else if (codePoint < 0x800) {
        add(0xC0 | codePoint >> 6);
        add(0x80 | (codePoint & 0x3F));
    } else if (codePoint < kFirstSupplementary) {
        add(0xE0 | codePoint >> 12);
        add(0x80 | (codePoint >> 6 & 0x3F));
        add(0x80 | (codePoint & 0x3F));
    } else {
        add(0xF0 | codePoint >> 18);
        add(0x80 | (codePoint >> 12 & 0x3F));
        add(0x80 | (codePoint >> 6 & 0x3F));
        add(0x80 | (codePoint & 0x3F));
    }
}

// A byte where it does not belong, as a message names it.
std::string byteText(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII other than the space is shown quoted; anything else is shown in hex, so a
    // space reads "the byte 0x20".
    if (byte > ' ' && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    char text[16];
    std::snprintf(text, sizeof text, "the byte 0x%02X", static_cast<unsigned>(byte));
    return text;
}

class Parser {
public:
    Parser(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

    std::optional<JsonValue> parseText() {
        // The length is checked before any byte is read, and the failure is placed at the first
        // byte past the limit.
        if (text_.size() > limits_.longestText) {
            fail(limits_.longestText, "the text is longer than the " +
                                          std::to_string(limits_.longestText) + " bytes read");
            return std::nullopt;
        }
        // A UTF-8 byte order mark is skipped only at the very start; anywhere else its bytes are
        // read like any others.
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            pos_ = kByteOrderMark.size();
        }
        JsonValue value;
        if (!parseValue(value, 0)) {
            return std::nullopt;
        }
        // Blanks after the value are allowed; anything else is an error.
        skipBlanks();
        if (pos_ < text_.size()) {
            fail(pos_, "more text follows the value");
            return std::nullopt;
        }
        return value;
    }

    std::size_t failedAt() const { return failedAt_; }
    const std::string& problem() const { return problem_; }

private:
    bool fail(std::size_t at, std::string problem) {
        failedAt_ = at;
        problem_ = std::move(problem);
        return false;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // The byte at the position; only when not atEnd().
    char current() const { return text_[pos_]; }
    bool at(char c) const { return !atEnd() && current() == c; }

    void skipBlanks() {
        while (!atEnd() && isBlank(current())) {
            ++pos_;
        }
    }

    void skipDigits() {
        while (!atEnd() && isDigit(current())) {
            ++pos_;
        }
    }

    bool parseValue(JsonValue& out, int depth) {
        skipBlanks();
        if (atEnd()) {
            return fail(pos_, "the text ends where a value should be");
        }
        // Every value counts, nested ones too, and the count is taken before dispatch, so an
        // object of n scalar members counts n + 1.
        if (++values_ > limits_.mostValues) {
            return fail(pos_, "the text holds more than " + std::to_string(limits_.mostValues) +
                                  " values");
        }
        const char c = current();
        switch (c) {
        case '{':
            // The depth passed on is that of the container being opened, so a top-level array is
            // at depth 1. With deepestNesting 2, "[[[]]]" fails at its third bracket.
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"': {
            std::string text;
            if (!parseString(text)) {
                return false;
            }
            out = JsonValue(std::move(text));
            return true;
        }
        case 't':
            return parseWord("true", true, out);
        case 'f':
            return parseWord("false", false, out);
        case 'n':
            return parseWord("null", nullptr, out);
        default:
            if (c == '-' || isDigit(c)) {
                return parseNumber(out);
            }
            return fail(pos_, "a value cannot begin with " + byteText(c));
        }
    }

    bool parseWord(std::string_view word, JsonValue value, JsonValue& out) {
        // substr shortens at the end of the text, so "nul" at the end fails here. A longer word
        // such as "trueish" matches "true" and fails on what follows.
        if (text_.substr(pos_, word.size()) != word) {
            return fail(pos_, "a word that is not true, false or null stands for a value");
        }
        pos_ += word.size();
        out = std::move(value);
        return true;
    }

    bool enter(int depth) {
        if (depth > limits_.deepestNesting) {
            return fail(pos_, "arrays and objects nest deeper than " +
                                  std::to_string(limits_.deepestNesting) + " levels");
        }
        // Called only on '[' or '{', so this step passes that byte; the blanks skipped here let "[
        // ]" and "{ }" close at once.
        ++pos_; // the opening bracket or brace
        skipBlanks();
        return true;
    }

    bool parseArray(JsonValue& out, int depth) {
        if (!enter(depth)) {
            return false;
        }
        JsonArray items;
        if (at(']')) {
            ++pos_;
            out = JsonValue(std::move(items));
            return true;
        }
        while (true) {
            JsonValue item;
            if (!parseValue(item, depth)) {
                return false;
            }
            items.push_back(std::move(item));
            skipBlanks();
            if (atEnd()) {
                return fail(pos_, "the text ends inside an array");
            }
            if (current() == ']') {
                ++pos_;
                break;
            }
            if (current() != ',') {
                return fail(pos_, "a comma or a closing bracket must follow an item of an array");
            }
            ++pos_;
            skipBlanks();
            // A trailing comma, as in "[1,]", is refused, and the error points at the bracket.
            if (at(']')) {
                return fail(pos_, "a closing bracket follows a comma");
            }
        }
        out = JsonValue(std::move(items));
        return true;
    }

    bool parseObject(JsonValue& out, int depth) {
        if (!enter(depth)) {
            return false;
        }
        JsonObject members;
        std::vector<std::size_t> keyOffsets;
        if (at('}')) {
            ++pos_;
            out = JsonValue(std::move(members));
            return true;
        }
        while (true) {
            if (atEnd()) {
                return fail(pos_, "the text ends inside an object");
            }
            if (current() != '"') {
                return fail(pos_, "a member of an object must begin with its key in double quotes");
            }
            // The offset of each key's opening quote is kept so that a repeated key can be
            // reported where it stands in the text.
            keyOffsets.push_back(pos_);
            std::string key;
            if (!parseString(key)) {
                return false;
            }
            skipBlanks();
            if (!at(':')) {
                return fail(pos_, "a colon must follow the key of a member");
            }
            ++pos_;
            JsonValue value;
            if (!parseValue(value, depth)) {
                return false;
            }
            members.push_back({std::move(key), std::move(value)});
            skipBlanks();
            if (atEnd()) {
                return fail(pos_, "the text ends inside an object");
            }
            if (current() == '}') {
                ++pos_;
                break;
            }
            if (current() != ',') {
                return fail(pos_, "a comma or a closing brace must follow a member of an object");
            }
            ++pos_;
            skipBlanks();
            if (at('}')) {
                return fail(pos_, "a closing brace follows a comma");
            }
        }
        // The repeated-key test runs only after the whole object has parsed, so any syntax error
        // inside the object is reported first.
        if (const std::optional<std::size_t> twice = firstRepeatedKey(members)) {
            return fail(keyOffsets[*twice], "a key appears twice in one object");
        }
        out = JsonValue(std::move(members));
        return true;
    }

    // The first member, in the text's order, whose key an earlier member has; sorted, not
    // compared pair by pair, so that an object of many members takes no quadratic time.
    static std::optional<std::size_t> firstRepeatedKey(const JsonObject& members) {
        std::vector<std::size_t> order(members.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Ties on the key are broken by index, so within each run of equal keys the earlier member
        // comes first and every later member of the run is a repeat. For keys a, b, a, b the order
        // is 0, 2, 1, 3, and index 2 is returned, the smaller of the repeats 2 and 3.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return members[a].key != members[b].key ? members[a].key < members[b].key : a < b;
        });
        std::optional<std::size_t> first;
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (members[order[i]].key == members[order[i - 1]].key &&
                (!first || order[i] < *first)) {
                first = order[i];
            }
        }
        return first;
    }

    bool parseString(std::string& out) {
        // The offset of the opening quote, where an unclosed string is reported.
        const std::size_t start = pos_;
        ++pos_; // the opening quote
        while (true) {
            if (atEnd()) {
                return fail(start, "a string is not closed");
            }
            const auto byte = static_cast<unsigned char>(current());
            if (byte == '"') {
                ++pos_;
                return true;
            }
            if (byte == '\\') {
                if (!parseEscape(out)) {
                    return false;
                }
                continue;
            }
            // Bytes below 0x20 must be escaped; 0x7F is let through.
            if (byte < ' ') {
                return fail(pos_, "a string holds a control character that is not escaped");
            }
            // Other bytes are checked as whole UTF-8 sequences and copied unchanged.
            const std::size_t length = utf8SequenceLength(text_, pos_);
            if (length == 0) {
                return fail(pos_, "a string holds bytes that are not UTF-8");
            }
            out.append(text_.substr(pos_, length));
            pos_ += length;
        }
    }

    std::optional<std::uint32_t> hexUnit(std::size_t at) const {
        // The min keeps the subtraction from wrapping should `at` lie past the end of the text.
        if (text_.size() - std::min(at, text_.size()) < kHexDigitsOfEscape) {
            return std::nullopt;
        }
        std::uint32_t unit = 0;
        const char* first = text_.data() + at;
        const auto [end, error] = std::from_chars(first, first + kHexDigitsOfEscape, unit, 16);
        // from_chars stops at the first byte that is not a hex digit, so "12G4" parses "12" and is
        // refused by the end test. A sign is not taken for an unsigned type and no "0x" prefix is
        // recognized, so only four hex digits, in either case, pass.
        if (error != std::errc{} || end != first + kHexDigitsOfEscape) {
            return std::nullopt;
        }
        return unit;
    }

    bool parseEscape(std::string& out) {
        // The backslash's offset, where every error of this escape is reported.
        const std::size_t escape = pos_;
        ++pos_; // the backslash
        if (atEnd()) {
            return fail(escape, "the text ends inside an escape");
        }
        const char c = current();
        ++pos_;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return parseUnicodeEscape(escape, out);
        default:
            return fail(escape, "\\" + std::string(1, c) + " is not an escape JSON has");
        }
    }

    // After "\u": four hexadecimal digits, and a second escape after the first half of a
    // surrogate pair.
    bool parseUnicodeEscape(std::size_t escape, std::string& out) {
        const std::optional<std::uint32_t> unit = hexUnit(pos_);
        if (!unit) {
            return fail(escape, "a \\u escape must have four hexadecimal digits");
        }
        pos_ += kHexDigitsOfEscape;
        // A unit from DC00 to DFFF cannot start a character.
        if (*unit >= kFirstLowSurrogate && *unit <= kLastLowSurrogate) {
            return fail(escape, "a \\u escape holds the second half of a surrogate pair alone");
        }
        // Anything outside D800 to DFFF is a character on its own, U+0000 included, which becomes
        // a NUL byte in the string.
        if (*unit < kFirstHighSurrogate || *unit > kLastLowSurrogate) {
            appendUtf8(out, *unit);
            return true;
        }
        const std::optional<std::uint32_t> low =
            text_.substr(pos_, 2) == "\\u" ? hexUnit(pos_ + 2) : std::nullopt;
        if (!low || *low < kFirstLowSurrogate || *low > kLastLowSurrogate) {
            return fail(escape, "a \\u escape holds the first half of a surrogate pair alone");
        }
        pos_ += 2 + kHexDigitsOfEscape;
        appendUtf8(out, kFirstSupplementary + ((*unit - kFirstHighSurrogate) << kSurrogateBits) +
                            (*low - kFirstLowSurrogate));
        return true;
    }

    bool parseNumber(JsonValue& out) {
        const std::size_t start = pos_;
        if (at('-')) {
            ++pos_;
        }
        if (atEnd() || !isDigit(current())) {
            return fail(start, "a minus sign is not followed by digits");
        }
        // A leading zero must stand alone, so "0.5" and "-0" pass and "012" fails.
        if (current() == '0') {
            ++pos_;
            if (!atEnd() && isDigit(current())) {
                return fail(start, "a number begins with 0 and more digits");
            }
        } else {
            skipDigits();
        }
        if (at('.')) {
            ++pos_;
            if (atEnd() || !isDigit(current())) {
                return fail(start, "a number has no digits after its decimal point");
            }
            skipDigits();
        }
        if (at('e') || at('E')) {
            ++pos_;
            if (at('+') || at('-')) {
                ++pos_;
            }
            if (atEnd() || !isDigit(current())) {
                return fail(start, "a number has no digits in its exponent");
            }
            skipDigits();
        }
        double value = 0.0;
        // from_chars reads exactly the span the grammar accepted, so the end test fails only if it
        // stops early. A range error such as "1e400" is refused rather than rounded to infinity.
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
        if (error != std::errc{} || end != text_.data() + pos_) {
            return fail(start, "a number is beyond the range of a double");
        }
        out = JsonValue(value);
        return true;
    }

    std::string_view text_;
    const JsonLimits& limits_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    std::size_t failedAt_ = 0;
    std::string problem_;
};

// The line and column of a byte, as an editor counts them.
JsonError errorAt(std::string_view text, std::size_t offset, std::string problem) {
    JsonError error;
    error.offset = offset;
    error.problem = std::move(problem);
    // The offset is clamped to the text, so an offset at or past the end counts every byte.
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    for (const char c : before) {
        if (c == '\n') {
            ++error.line;
            error.column = 1;
        } else if (!isContinuationByte(static_cast<unsigned char>(c))) {
            ++error.column;
        }
    }
    return error;
}

bool holdsArrayOrObject(const JsonValue& value) {
    // Only direct items are looked at; deeper containers decide their own layout when the writer
    // reaches them.
    const auto nested = [](const JsonValue& item) {
        return item.kind() == JsonValue::Kind::Array || item.kind() == JsonValue::Kind::Object;
    };
    if (const JsonArray* items = value.array()) {
        return std::any_of(items->begin(), items->end(), nested);
    }
    if (const JsonObject* members = value.object()) {
        return std::any_of(members->begin(), members->end(),
                           [&](const JsonMember& member) { return nested(member.value); });
    }
    return false;
}

void write(const JsonValue& value, const std::string& indent, std::string& out);

// The items of an array or the members of an object between its brackets; `writeItem`
// writes the one at an index.
template <class WriteItem>
void writeItems(std::size_t count, bool oneLine, const std::string& indent, char open, char close,
                std::string& out, WriteItem writeItem) {
    out += open;
    // An empty container is written as [] or {} on one line, whatever oneLine says.
    if (count == 0) {
        out += close;
        return;
    }
    const std::string inner = indent + kIndent;
    for (std::size_t i = 0; i < count; ++i) {
        out += i == 0 ? "" : ",";
        if (oneLine) {
            out += i == 0 ? "" : " ";
        } else {
            // Each item goes on its own line, indented one level, and the closing bracket returns
            // to the container's indent. {"a": [1, 2]} becomes three lines, with "a": [1, 2] on
            // the middle one indented two spaces.
            out += "\n" + inner;
        }
        writeItem(i, inner);
    }
    if (!oneLine) {
        out += "\n" + indent;
    }
    out += close;
}

void write(const JsonValue& value, const std::string& indent, std::string& out) {
    const bool oneLine = !holdsArrayOrObject(value);
    switch (value.kind()) {
    case JsonValue::Kind::Null:
        out += "null";
        return;
    case JsonValue::Kind::Bool:
        out += *value.boolean() ? "true" : "false";
        return;
    case JsonValue::Kind::Number:
        out += jsonNumberText(*value.number());
        return;
    case JsonValue::Kind::String:
        out += jsonString(*value.string());
        return;
    case JsonValue::Kind::Array: {
        const JsonArray& items = *value.array();
        writeItems(items.size(), oneLine, indent, '[', ']', out,
                   [&](std::size_t i, const std::string& inner) { write(items[i], inner, out); });
        return;
    }
    case JsonValue::Kind::Object: {
        const JsonObject& members = *value.object();
        writeItems(members.size(), oneLine, indent, '{', '}', out,
                   [&](std::size_t i, const std::string& inner) {
                       out += jsonString(members[i].key) + ": ";
                       write(members[i].value, inner, out);
                   });
        return;
    }
    }
}

} // namespace

const JsonValue* JsonValue::member(std::string_view key) const {
    const JsonObject* members = object();
    if (members == nullptr) {
        return nullptr;
    }
    // A linear search that returns the first match; parsed objects hold no repeated keys, so for
    // them the match is unique.
    for (const JsonMember& each : *members) {
        if (each.key == key) {
            return &each.value;
        }
    }
    return nullptr;
}

bool JsonValue::operator==(const JsonValue& other) const {
    return data_ == other.data_;
}

std::string JsonError::where() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(offset) + ")";
}

JsonParse parseJson(std::string_view text, const JsonLimits& limits) {
    Parser parser(text, limits);
    JsonParse parse;
    parse.value = parser.parseText();
    // error is filled only on failure, from the offset and sentence the parser stopped with.
    if (!parse.value) {
        parse.error = errorAt(text, parser.failedAt(), parser.problem());
    }
    return parse;
}

std::string jsonNumberText(double value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity, so they are written as null.
        return "null";
    }
    // -0.0 compares equal to 0.0, so it is written as "0" too.
    if (value == 0.0) {
        return "0";
    }
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same double, so 0.1
    // stays "0.1". A failure falls back to null.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : "null";
}

std::string writeJson(const JsonValue& value) {
    std::string out;
    // The outermost value starts at no indent, and no line end is added after it.
    write(value, "", out);
    return out;
}

} // namespace quelm

// The JSON reader takes what JSON allows and refuses the rest with the place and the
// reason, whatever the text: deep nesting, endless texts and broken escapes included. The
// writer's text reads back as the value it was written from.

#include "core/formats/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quelm {
namespace {

// Builds an array nested levels deep: nested(3) gives [[[]]], and nested(65) is one level past the
// default bound of 64.
std::string nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonReader, ValidTextsGiveTheirValues) {
    struct Case {
        std::string text;
        JsonValue value;
    };
    // The cases cover whitespace around a value, every escape JSON has, a surrogate pair joined
    // into one four-byte UTF-8 character, raw UTF-8 passed through, an escaped NUL kept as a real
    // byte inside the string, and a leading UTF-8 byte order mark skipped.
    const Case cases[] = {
        {"null", nullptr},
        {" true ", true},
        {"\t\r\nfalse\n", false},
        {"0", 0},
        {"-0", -0.0},
        {"12.5e-1", 1.25},
        {"-1E2", -100},
        {"1e+2", 100},
        {"0.1", 0.1},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"\"\"", ""},
        {R"("a\"b\\c\/d\b\f\n\r\t")", "a\"b\\c/d\b\f\n\r\t"},
        {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {"\"\xC3\xA9\xF0\x9F\x98\x80\"", "\xC3\xA9\xF0\x9F\x98\x80"},
        {R"("\u0000")", std::string(1, '\0')},
        {"[]", JsonArray{}},
        {"{}", JsonObject{}},
        {"[1, [2, {}], {\"a\": null}]",
         JsonArray{1, JsonArray{2, JsonObject{}}, JsonObject{{"a", nullptr}}}},
        {"{\"b\": 1, \"a\": [true], \"\": \"x\"}",
         JsonObject{{"b", 1}, {"a", JsonArray{true}}, {"", "x"}}},
        {"\xEF\xBB\xBF{\"bom\": 1}", JsonObject{{"bom", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonParse parse = parseJson(c.text);
        // ASSERT ends the test at the first failing case, so value is never dereferenced for a
        // failed parse.
        ASSERT_TRUE(parse.ok()) << parse.error.where() << ": " << parse.error.problem;
        EXPECT_EQ(*parse.value, c.value);
    }
}

TEST(JsonReader, ObjectsKeepTheirKeysInTheTextsOrderAndAnswerByKey) {
    const JsonParse parse = parseJson(R"({"z": 1, "a": 2, "m": {"inner": "x"}})");
    ASSERT_TRUE(parse.ok());
    // Members live in a sequence in the text's order rather than sorted by key, and member() looks
    // a key up in it.
    const JsonObject& members = *parse.value->object();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].key, "z");
    EXPECT_EQ(members[1].key, "a");
    EXPECT_EQ(members[2].key, "m");
    EXPECT_EQ(*parse.value->member("a")->number(), 2.0);
    EXPECT_EQ(*parse.value->member("m")->member("inner")->string(), "x");
    EXPECT_EQ(parse.value->member("absent"), nullptr);
    // member() and string() give null rather than failing when the value has the wrong type or the
    // key is absent.
    EXPECT_EQ(parse.value->member("z")->member("z"), nullptr); // a number has no members
    EXPECT_EQ(parse.value->member("z")->string(), nullptr);
}

TEST(JsonReader, NestingUpToTheBoundIsRead) {
    EXPECT_TRUE(parseJson(nested(64)).ok());
    JsonLimits shallow;
    // With a bound of 3, {"a": [{}]} nests object, array, object and is read; the extra inner
    // array makes four levels and is refused.
    shallow.deepestNesting = 3;
    EXPECT_TRUE(parseJson("{\"a\": [{}]}", shallow).ok());
    EXPECT_FALSE(parseJson("{\"a\": [{\"b\": []}]}", shallow).ok());
}

TEST(JsonReader, InvalidTextsAreRefusedWithThePlaceAndTheReason) {
    struct Case {
        std::string text;
        std::size_t offset;
        std::string problem;
    };
    // The offset is the byte where the fault begins: the closing bracket at 3 in [1,], the opening
    // quote of the repeated key at 17, the backslash of a bad escape, the first byte that breaks
    // UTF-8, the start of a bad number, the x at 4 in nullx, and for nested(65) the 65th bracket
    // at 64. An unclosed string is reported at its opening quote.
    const Case cases[] = {
        {"", 0, "the text ends where a value should be"},
        {"  ", 2, "the text ends where a value should be"},
        {"[1,", 3, "the text ends where a value should be"},
        {"nul", 0, "a word that is not true, false or null stands for a value"},
        {"True", 0, "a value cannot begin with 'T'"},
        {"'a'", 0, "a value cannot begin with '''"},
        {"\x01", 0, "a value cannot begin with the byte 0x01"},
        {"+1", 0, "a value cannot begin with '+'"},
        {".5", 0, "a value cannot begin with '.'"},
        {"[1,]", 3, "a closing bracket follows a comma"},
        {"{\"a\": 1,}", 8, "a closing brace follows a comma"},
        {"{a: 1}", 1, "a member of an object must begin with its key in double quotes"},
        {"{\"a\" 1}", 5, "a colon must follow the key of a member"},
        {"[1 2]", 3, "a comma or a closing bracket must follow an item of an array"},
        {"{\"a\": 1 \"b\": 2}", 8, "a comma or a closing brace must follow a member of an object"},
        {"[1", 2, "the text ends inside an array"},
        {"{\"a\": 1", 7, "the text ends inside an object"},
        {"{\"a\": 1, \"b\": 2, \"a\": 3}", 17, "a key appears twice in one object"},
        {"\"abc", 0, "a string is not closed"},
        {"[\"a\tb\"]", 3, "a string holds a control character that is not escaped"},
        {"\"a\nb\"", 2, "a string holds a control character that is not escaped"},
        {R"("\x")", 1, "\\x is not an escape JSON has"},
        {"\"\\", 1, "the text ends inside an escape"},
        {R"("\u12")", 1, "a \\u escape must have four hexadecimal digits"},
        {R"("\u12G4")", 1, "a \\u escape must have four hexadecimal digits"},
        {R"("\u+123")", 1, "a \\u escape must have four hexadecimal digits"},
        {R"("\ud800")", 1, "a \\u escape holds the first half of a surrogate pair alone"},
        {R"("\ud800\u0041")", 1, "a \\u escape holds the first half of a surrogate pair alone"},
        {R"("\ud800\ud800")", 1, "a \\u escape holds the first half of a surrogate pair alone"},
        {R"("x\udc00")", 2, "a \\u escape holds the second half of a surrogate pair alone"},
        {"\"\xC3\"", 1, "a string holds bytes that are not UTF-8"},
        {"\"a\xC0\xAF\"", 2, "a string holds bytes that are not UTF-8"},
        {"\"\xE0\x80\xAF\"", 1, "a string holds bytes that are not UTF-8"},
        {"\"\xED\xA0\x80\"", 1, "a string holds bytes that are not UTF-8"},
        {"\"\xF4\x90\x80\x80\"", 1, "a string holds bytes that are not UTF-8"},
        {"\"\xFF\"", 1, "a string holds bytes that are not UTF-8"},
        {"\"\xE2\x82\"", 1, "a string holds bytes that are not UTF-8"},
        {"01", 0, "a number begins with 0 and more digits"},
        {"-", 0, "a minus sign is not followed by digits"},
        {"-a", 0, "a minus sign is not followed by digits"},
        {"1.", 0, "a number has no digits after its decimal point"},
        {"[1.e5]", 1, "a number has no digits after its decimal point"},
        {"1e", 0, "a number has no digits in its exponent"},
        {"1e+", 0, "a number has no digits in its exponent"},
        {"1e400", 0, "a number is beyond the range of a double"},
        {"[-1e400]", 1, "a number is beyond the range of a double"},
        {"1e-400", 0, "a number is beyond the range of a double"},
        {"1 2", 2, "more text follows the value"},
        {"{} x", 3, "more text follows the value"},
        {"nullx", 4, "more text follows the value"},
        {"\xEF\xBB\xBF", 3, "the text ends where a value should be"},
        {nested(65), 64, "arrays and objects nest deeper than 64 levels"},
    };
    // A lone first half of a surrogate pair is refused whether the string ends, an ordinary escape
    // follows or another first half follows; 1e400 and 1e-400 are refused alike, so both overflow
    // and underflow count as beyond the range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonParse parse = parseJson(c.text);
        ASSERT_FALSE(parse.ok());
        EXPECT_EQ(parse.error.problem, c.problem);
        EXPECT_EQ(parse.error.offset, c.offset);
    }
}

TEST(JsonReader, HostileNestingIsRefusedWithoutDescendingIntoIt) {
    // Each would take a frame of the stack per level in a reader without the bound.
    const std::size_t deep = 1'000'000;
    std::string objects;
    for (std::size_t i = 0; i < deep / 8; ++i) {
        objects += "{\"a\": ";
    }
    for (const std::string& text : {std::string(deep, '['), objects, "[" + objects}) {
        const JsonParse parse = parseJson(text);
        ASSERT_FALSE(parse.ok());
        EXPECT_EQ(parse.error.problem, "arrays and objects nest deeper than 64 levels");
    }
}

TEST(JsonReader, TextsBeyondTheBoundsAreRefused) {
    JsonLimits limits;
    // A 12-byte text passes the 10-byte bound and is refused; [1, 2] counts three values, the
    // array and its two numbers, so [1,2,3] holds four and is refused at offset 5, where the 3
    // begins.
    limits.longestText = 10;
    limits.mostValues = 3;
    const JsonParse longText = parseJson("\"0123456789\"", limits);
    ASSERT_FALSE(longText.ok());
    EXPECT_EQ(longText.error.problem, "the text is longer than the 10 bytes read");

    EXPECT_TRUE(parseJson("[1, 2]", limits).ok());
    const JsonParse many = parseJson("[1,2,3]", limits);
    ASSERT_FALSE(many.ok());
    EXPECT_EQ(many.error.problem, "the text holds more than 3 values");
    EXPECT_EQ(many.error.offset, 5u);
}

TEST(JsonReader, AnErrorNamesTheLineAndTheColumnAnEditorShows) {
    // The column counts characters: "é" is two bytes and one column.
    const JsonParse parse = parseJson("{\n  \"\xC3\xA9\": tru\n}");
    ASSERT_FALSE(parse.ok());
    EXPECT_EQ(parse.error.line, 2u);
    EXPECT_EQ(parse.error.column, 8u);
    EXPECT_EQ(parse.error.offset, 10u);
    EXPECT_EQ(parse.error.where(), "line 2, column 8 (byte 10)");
}

TEST(JsonWriter, NumbersAreTheShortestTextThatReadsBackWhateverTheValue) {
    struct Case {
        double value;
        const char* text;
    };
    // -0.0 is written as 0, NaN and infinity as null since JSON has no text for them, and 1e21
    // with an exponent.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {62.8, "62.8"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {1e21, "1e+21"},
        {0.032, "0.032"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonNumberText(c.value), c.text) << c.value;
    }
    // Each value, down to the smallest subnormal 5e-324 and up to the largest double, must read
    // back as exactly the same double.
    for (const double value : {1.0 / 3.0, 2.0 / 3.0 * 1e-300, 123456.789012345, 5e-324,
                               std::numeric_limits<double>::max()}) {
        const JsonParse parse = parseJson(jsonNumberText(value));
        ASSERT_TRUE(parse.ok()) << value;
        EXPECT_EQ(*parse.value->number(), value);
    }
}

TEST(JsonWriter, ContainersOfPlainValuesStayOnOneLineAndTheOthersIndent) {
    // The size object and [1, true] hold only plain values and stay on one line; the top object
    // and rows hold containers, so each of their items goes on its own line, indented two blanks a
    // level.
    const JsonValue value = JsonObject{
        {"name", "duct \"A\""}, {"size", JsonObject{{"w", 600}, {"h", 400.5}}},
        {"empty", JsonArray{}}, {"rows", JsonArray{JsonArray{1, true}, JsonArray{}}},
        {"none", nullptr},
    };
    EXPECT_EQ(writeJson(value), "{\n"
                                "  \"name\": \"duct \\\"A\\\"\",\n"
                                "  \"size\": {\"w\": 600, \"h\": 400.5},\n"
                                "  \"empty\": [],\n"
                                "  \"rows\": [\n"
                                "    [1, true],\n"
                                "    []\n"
                                "  ],\n"
                                "  \"none\": null\n"
                                "}");
}

TEST(JsonWriter, WhatIsWrittenReadsBackAsTheSameValue) {
    std::string everyControl;
    // Bytes 1 to 31, every control character but NUL, which is added below.
    for (char c = 1; c < ' '; ++c) {
        everyControl += c;
    }
    const JsonValue value = JsonObject{
        {"controls", everyControl + std::string(1, '\0') + "\"\\/"},
        {"utf8", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"numbers", JsonArray{0.1, -1e-300, 1e300, 42}},
        {"nested", JsonArray{JsonObject{{"a", JsonArray{JsonObject{}}}}, false}},
    };
    // The writer must escape all of these, since the reader refuses raw control characters in a
    // string.
    const JsonParse parse = parseJson(writeJson(value));
    ASSERT_TRUE(parse.ok()) << parse.error.where() << ": " << parse.error.problem;
    EXPECT_EQ(*parse.value, value);
}

} // namespace
} // namespace quelm

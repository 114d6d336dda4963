// File names as text: every byte string comes back exactly, and valid UTF-8 reads as the
// characters it spells.

#include "core/common/file_error_text.h"
#include "core/common/file_name_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quelm {
namespace {

TEST(FileNameText, EveryNameComesBackByteForByte) {
    const std::string names[] = {
        "plain.RavDat",
        "caf\xc3\xa9.RavDat",     // UTF-8
        "caf\xe9.RavDat",         // Latin-1: not UTF-8
        "\xc0\xaf",               // overlong '/'
        "\xed\xa0\x80",           // an encoded surrogate
        "\xf4\x90\x80\x80",       // past U+10FFFF
        "\xe2\x82",               // cut short at the end
        "\xf0\x9f\x93\x88 graph", // outside the basic plane
        "\xed\xb2\x80",           // the UTF-8 of an escape character itself
        std::string("\x80\xff\x01", 3),
    };
    for (const std::string& name : names) {
        EXPECT_EQ(encodeFileNameText(decodeFileNameBytes(name)), name) << name;
    }
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(encodeFileNameText(decodeFileNameBytes(one)), one) << b;
    }
}

TEST(FileNameText, ValidUtf8ReadsAsItsCharactersAndOtherBytesAsEscapes) {
    EXPECT_EQ(decodeFileNameBytes("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(decodeFileNameBytes("\xf0\x9f\x93\x88"), u"\U0001F4C8");
    EXPECT_EQ(decodeFileNameBytes("caf\xe9"), std::u16string(u"caf") + char16_t{0xDCE9});
    // Text typed by a user, with a stray surrogate, still makes a name.
    EXPECT_EQ(encodeFileNameText(std::u16string(1, char16_t{0xD800})), "\xef\xbf\xbd");
}

TEST(FileNameText, Utf16ReadsAsUtf8AndStraySurrogatesAsReplacements) {
    EXPECT_EQ(encodeUtf8(u"caf\u00e9 \U0001F4C8"), "caf\xc3\xa9 \xf0\x9f\x93\x88");
    // An escape of the byte names is a stray surrogate here like any other.
    EXPECT_EQ(encodeUtf8(std::u16string(u"a") + char16_t{0xDCE9} + u"b" + char16_t{0xD800}),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
}

// A Windows name is UTF-16 that need not be valid: a message still names it.
TEST(FileNameText, AWindowsNameWithAStraySurrogateIsShownWithAReplacement) {
#ifndef _WIN32
    GTEST_SKIP() << "POSIX names are bytes, shown as they are";
#else
    const std::wstring name = std::wstring(L"C:\\caf\u00e9") + wchar_t{0xD800} + L".RavDat";
    EXPECT_EQ(pathText(std::filesystem::path(name)), "C:\\caf\xc3\xa9\xef\xbf\xbd.RavDat");
#endif
}

} // namespace
} // namespace quelm

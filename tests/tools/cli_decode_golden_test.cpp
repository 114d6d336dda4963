// quelm-cli decode against golden files: each trace in tests/data/decode is
// decoded and the output compared byte for byte with the JSON lines beside it.
// A change to any display text, ladder edge, unit or extreme shows here.
//
// The traces come from golden_trace_maker (see its top). After a deliberate
// change of the output, refresh the expected files as support/golden_refresh.h
// says (ctest -R CliDecodeGolden) and review the difference before committing it.

#include "support/decimal_comma_locale.h"
#include "support/golden_refresh.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quelm {
namespace {

const std::filesystem::path kDataFolder = std::filesystem::path(QUELM_TEST_DATA_DIR) / "decode";

struct GoldenCase {
    const char* trace;
    const char* expected;
    QStringList options;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.expected;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliDecodeGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(CliDecodeGolden, OutputIsByteIdentical) {
    const GoldenCase& c = GetParam();
    QProcess decode;
    decode.start(QUELM_CLI_PATH,
                 QStringList{"decode"} + c.options +
                     QStringList{QString::fromStdString((kDataFolder / c.trace).string())});
    ASSERT_TRUE(decode.waitForFinished(30000));
    ASSERT_EQ(decode.exitCode(), 0) << decode.readAllStandardError().toStdString();
    const QByteArray out = decode.readAllStandardOutput();
    const std::string actual(out.constData(), static_cast<std::size_t>(out.size()));

    const std::filesystem::path expectedFile = kDataFolder / c.expected;
    if (test::refreshingGoldenFiles()) {
        std::ofstream(expectedFile, std::ios::binary) << actual;
    }
    const std::string expected = readFile(expectedFile);
    ASSERT_FALSE(expected.empty()) << expectedFile;
    // Compared line by line, so a failure names the first line that differs.
    std::istringstream actualLines(actual);
    std::istringstream expectedLines(expected);
    std::string a;
    std::string e;
    for (int line = 1; std::getline(expectedLines, e); ++line) {
        ASSERT_TRUE(std::getline(actualLines, a)) << "output ends before line " << line;
        ASSERT_EQ(a, e) << c.expected << " line " << line;
    }
    EXPECT_FALSE(std::getline(actualLines, a)) << "output goes on after the expected lines";
    EXPECT_EQ(actual, expected);
}

// quelm-cli is a Qt program, which takes the C library's locale from the environment:
// in German the numbers must still be JSON numbers with a dot.
TEST(CliDecodeInALocale, NumbersKeepTheirDotInALocaleWithADecimalComma) {
    const test::DecimalCommaLocale locale;
    if (!locale.available()) {
        GTEST_SKIP() << "localedef cannot make a German locale here";
    }
    QProcess decode;
    decode.setProcessEnvironment(locale.environment());
    decode.start(QUELM_CLI_PATH,
                 {"decode", QString::fromStdString((kDataFolder / "unit_changes.hex").string())});
    ASSERT_TRUE(decode.waitForFinished(30000));
    ASSERT_EQ(decode.exitCode(), 0) << decode.readAllStandardError().toStdString();
    EXPECT_EQ(decode.readAllStandardOutput().toStdString(),
              readFile(kDataFolder / "unit_changes.jsonl"));
}

INSTANTIATE_TEST_SUITE_P(Traces, CliDecodeGolden,
                         ::testing::Values(GoldenCase{"flag_bits.hex", "flag_bits.jsonl", {}},
                                           GoldenCase{"ladder_edges.hex", "ladder_edges.jsonl", {}},
                                           GoldenCase{"key_walk.hex", "key_walk.jsonl", {}},
                                           GoldenCase{"unit_changes.hex", "unit_changes.jsonl", {}},
                                           GoldenCase{"non_finite.hex", "non_finite.jsonl", {}},
                                           GoldenCase{"unit_changes.hex",
                                                      "unit_changes_limits.jsonl",
                                                      {"--limits", "30,400,40,0,-10,1"}}),
                         [](const ::testing::TestParamInfo<GoldenCase>& caseInfo) {
                             std::string name = caseInfo.param.expected;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

} // namespace
} // namespace quelm

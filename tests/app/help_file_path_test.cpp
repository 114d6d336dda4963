#include "core/app/help_file_path.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(HelpFilePath, CutsTheProgramPathAtItsLastSeparator) {
    struct Case {
        const char* program;
        const char* expected;
    };
    const Case cases[] = {
        {R"(C:\app\prog.exe)", R"(C:\app\Quelm.html)"},
        // A doubled separator is not doubled again.
        {R"(C:\app\\prog.exe)", R"(C:\app\Quelm.html)"},
        {"/usr/local/bin/quelm", "/usr/local/bin/Quelm.html"},
        {"/usr/bin//quelm", "/usr/bin/Quelm.html"},
        {"/quelm", "/Quelm.html"},
        // No folder at all: the current one.
        {"quelm", "Quelm.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helpFilePath(c.program), c.expected) << c.program;
    }
}

} // namespace
} // namespace quelm

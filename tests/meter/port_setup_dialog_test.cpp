/*
 * Checks the parser for unsigned whole numbers and the COM port setup dialog that uses it. The
 * dialog's fixed texts and fonts are read back through findChildren. An accept() with text the
 * parser refuses sends a message to the error reporter and leaves the dialog open and Rejected.
 * The next accept() with a number closes it as Accepted and exposes the value.
 */
#include "widgets/meter/port_setup_dialog.h"

#include "core/common/text_numbers.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quelm {
namespace {

// Spaces and tabs around the digits are allowed. Signs, letters, inner spaces and decimals are
// refused. 4294967295 is the largest 32-bit unsigned value, and one past it must fail rather than
// wrap to 0.
TEST(UnsignedIntegerText, AcceptsOnlyOneUnsignedNumber) {
    struct Case {
        const char* text;
        std::optional<unsigned> value;
    };
    const Case cases[] = {
        {"16", 16u},
        {" 7 ", 7u},
        {"\t5", 5u},
        {"0", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"5a", std::nullopt},
        {"a5", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        // The text is streamed inside quotes so a failing case shows its spaces or tab.
        EXPECT_EQ(parseUnsignedInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(PortSetupDialog, TextsAndFonts) {
    // The port number given to the constructor, 7, becomes the edit's starting text.
    PortSetupDialog dialog(7, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("COM Port Setup"));
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("7"));
    // ASSERT on each count before indexing [0], so a missing widget stops the test instead of
    // reading an empty list.
    const auto labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("COM  No."));
    EXPECT_EQ(labels[0]->font().pixelSize(), 15);
    EXPECT_EQ(labels[0]->font().weight(), QFont::Medium);
    const auto buttons = dialog.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
    EXPECT_EQ(buttons[0]->font().pixelSize(), 15);
    const auto groups = dialog.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 1);
    // The title speaks of 5 to 16, yet the second test shows the dialog itself takes 17.
    EXPECT_EQ(groups[0]->title(), QStringLiteral("Input integer number 5 to 16"));
}

TEST(PortSetupDialog, RefusesTextThatIsNotAnUnsignedIntegerAndStaysOpen) {
    PortSetupDialog dialog(5, nullptr);
    std::vector<QString> errors;
    // The reporter takes the message in place of any message box, so the test can collect it.
    dialog.setErrorReporter([&](const QString& m) { errors.push_back(m); });
    // Shown first so that isVisible() tells whether accept() closed it.
    dialog.show();
    dialog.edit()->setText(QStringLiteral("abc"));
    dialog.accept();
    EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("Please enter a positive integer.")});
    EXPECT_TRUE(dialog.isVisible());
    // Still Rejected, the result of a dialog never accepted.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Any unsigned number is taken; the port command checks the range.
    dialog.edit()->setText(QStringLiteral("17"));
    dialog.accept();
    // Still one message: the accept() with a number reported nothing.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.value(), 17u);
}

} // namespace
} // namespace quelm

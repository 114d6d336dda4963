#include "widgets/common/yes_no_box.h"

#include "support/dismiss_attempts.h"
#include "support/modal_dialog_responder.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>

namespace quelm::test {
namespace {

// Escape and the close button leave the question open; then a button answers it.
TEST(YesNoBox, OnlyItsButtonsAnswer) {
    struct Attempt {
        const char* what;
        void (*attempt)(QWidget*);
    };
    const Attempt attempts[] = {{"Escape", pressEscape}, {"the close button", clickCloseButton}};
    for (const Attempt& a : attempts) {
        for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
            bool openAfterwards = false;
            QString text;
            ModalResponder answer([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                text = box->text();
                EXPECT_EQ(box->windowTitle(), "Caption");
                EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
                a.attempt(box);
                QApplication::processEvents();
                openAfterwards = box->isVisible();
                box->button(button)->click();
            });
            EXPECT_EQ(CYesNoBox::ask(nullptr, "Caption", "Sure?"), button == QMessageBox::Yes)
                << a.what;
            ASSERT_TRUE(answer.responded());
            EXPECT_TRUE(openAfterwards) << a.what << " answered the question";
            EXPECT_EQ(text, "Sure?");
        }
    }
}

// The program may still take the box away (it does so when it ends on a stop
// signal); that is no Yes.
TEST(YesNoBox, TheProgramCanStillCloseIt) {
    ModalResponder answer([](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(CYesNoBox::ask(nullptr, "Caption", "Sure?"));
    EXPECT_TRUE(answer.responded());
}

} // namespace
} // namespace quelm::test

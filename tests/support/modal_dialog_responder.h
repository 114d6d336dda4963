#pragma once
// Answers the next modal window once it shows (a dialog's exec(), a message
// box), from inside its event loop.

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace quelm::test {

class ModalResponder : public QObject {
public:
    static constexpr int kPollMs = 5;

    // `ignored` is a modal window already open that is not the one to answer.
    explicit ModalResponder(std::function<void(QWidget*)> respond, QWidget* ignored = nullptr)
        : respond_(std::move(respond)), ignored_(ignored) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != ignored_ && !responded_) {
                responded_ = true;
                poll_.stop();
                respond_(modal);
            }
        });
        poll_.start(kPollMs);
    }

    bool responded() const { return responded_; }

private:
    std::function<void(QWidget*)> respond_;
    QPointer<QWidget> ignored_;
    QTimer poll_;
    bool responded_ = false;
};

// An answer to a message box: keeps its text in `text` and closes it with OK.
inline std::function<void(QWidget*)> readMessage(QString& text) {
    return [&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "not a message box";
        text = box->text();
        box->accept();
    };
}

} // namespace quelm::test

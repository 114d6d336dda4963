#pragma once
// Answers the modal windows that come up, one answer each, in turn, from inside their
// event loops; a window left without an answer stays.

#include "support/modal_dialog_responder.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace quelm::test {

class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    explicit ModalAnswers(std::deque<Answer> answers) : answers_(std::move(answers)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != answered_ && !answers_.empty()) {
                answered_ = modal;
                const Answer answer = answers_.front();
                answers_.pop_front();
                answer(modal);
            }
        });
        poll_.start(ModalResponder::kPollMs);
    }

    bool allGiven() const { return answers_.empty(); }

private:
    std::deque<Answer> answers_;
    QPointer<QWidget> answered_;
    QTimer poll_;
};

} // namespace quelm::test

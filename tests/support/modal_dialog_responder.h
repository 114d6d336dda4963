#pragma once
// Answers the next modal window once it shows (a dialog's exec(), a message
// box), from inside its event loop.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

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

// Answers each new modal window in turn with the next of its answers.
class ModalScript : public QObject {
public:
    explicit ModalScript(QList<std::function<void(QWidget*)>> answers)
        : answers_(std::move(answers)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != answered_ && next_ < answers_.size()) {
                answered_ = modal;
                answers_[next_++](modal);
            }
        });
        poll_.start(ModalResponder::kPollMs);
    }

    // How many of the answers were given.
    qsizetype answered() const { return next_; }

private:
    QList<std::function<void(QWidget*)>> answers_;
    qsizetype next_ = 0;
    QPointer<QWidget> answered_;
    QTimer poll_;
};

// An answer to a file dialog (Save's, Export's): types `name`, after choosing the filter
// that starts with `filterStart` when one is given, as a user picks one from its list.
inline std::function<void(QWidget*)> typeIntoFileDialog(const QString& name,
                                                        const QString& filterStart = {}) {
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "not a file dialog";
        if (!filterStart.isEmpty()) {
            for (const QString& filter : dialog->nameFilters()) {
                if (filter.startsWith(filterStart)) {
                    dialog->selectNameFilter(filter);
                }
            }
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        static_cast<QDialog*>(dialog)->accept();
    };
}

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

// Acting on modal windows from inside their own event loops: a file dialog,
// an error box, a question.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

namespace velmora::testing {

// Acts on the next modal window of type T once it is up, from inside its own
// event loop, and closes it if act did not. Stops watching when it goes out
// of scope.
template <typename T> class ModalWatch {
  public:
    explicit ModalWatch(std::function<void(T*)> act) : act_(std::move(act)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer_.stop();
                ++seen_;
                act_(w);
                // A check that failed inside act_ must not leave the window up.
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        timer_.start();
    }
    int seen() const { return seen_; }

  private:
    std::function<void(T*)> act_;
    QTimer timer_;
    int seen_ = 0;
};

// Clicks the button whose caption, without its mnemonic mark, is caption.
inline void ClickButton(QMessageBox* box, const QString& caption) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text().remove(u'&') == caption) {
            button->click();
            return;
        }
    }
}

// While it lives, answers every question before writing a state that does
// not look like a Gold or Silver state (msgUnknownState) with Save Anyway,
// as a player who knows the file does; other windows are left alone.
class SaveAnyway {
  public:
    SaveAnyway() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible() &&
                box->objectName() == QStringLiteral("msgUnknownState")) {
                ++seen_;
                ClickButton(box, QStringLiteral("Save Anyway"));
            }
        });
        timer_.start();
    }
    int seen() const { return seen_; }

  private:
    QTimer timer_;
    int seen_ = 0;
};

// What an error box said, and whether the busy pointer was gone by then.
struct ErrorBox {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool busyPointer = false;
};

inline std::unique_ptr<ModalWatch<QMessageBox>> CatchError(ErrorBox& out) {
    return std::make_unique<ModalWatch<QMessageBox>>([&out](QMessageBox* box) {
        out.text = box->text();
        out.icon = box->icon();
        out.busyPointer = QApplication::overrideCursor() != nullptr;
        box->accept();
    });
}

} // namespace velmora::testing

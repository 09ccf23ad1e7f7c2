// Acting on a modal window from inside its own event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <utility>

namespace velmora::testing {

// Acts on the next modal window of type T once it is up, and closes it if
// act did not. Stops watching when it goes out of scope.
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

} // namespace velmora::testing

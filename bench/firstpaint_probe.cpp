// Preloaded (LD_PRELOAD) into a Qt Widgets program by startup.sh: when the
// first window has been painted, it writes on standard error the time since
// the launch (VELMORA_LAUNCH_NS, the wall clock in nanoseconds when the script
// started the program) and the peak memory (VmHWM), and ends the program.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Microseconds since the launch, or -1 without VELMORA_LAUNCH_NS.
long long SinceLaunch() {
    const char* launch = std::getenv("VELMORA_LAUNCH_NS");
    if (launch == nullptr) {
        return -1;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (now.tv_sec * 1000000000LL + now.tv_nsec - std::atoll(launch)) / 1000;
}

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class FirstPaint : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && target->isWidgetType() &&
            static_cast<QWidget*>(target)->isWindow()) {
            seen_ = true;
            // The window paints all of itself, and flushes, before the event
            // loop takes the next call.
            QMetaObject::invokeMethod(
                this,
                [] {
                    const long long time = SinceLaunch();
                    std::fprintf(stderr, "first paint: %lld us, VmHWM %ld kB\n", time,
                                 PeakKilobytes());
                    std::fflush(stderr);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool seen_ = false;
};

void Watch() {
    qApp->installEventFilter(new FirstPaint(qApp));
}

// Runs when the application object is made.
const bool added = (qAddPreRoutine(Watch), true);

} // namespace

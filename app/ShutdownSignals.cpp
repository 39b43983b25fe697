#include "app/ShutdownSignals.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> Signals = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t WriteEnd = -1;
std::array<struct sigaction, Signals.size()> Previous{};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request to close; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(WriteEnd, &byte, 1);
    errno = saved;
}

// Closes the first window that is shown, once its opening has been handled.
class CloseOnShow : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
            QApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

ShutdownSignals::ShutdownSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // For the rest of the process: what runs after main (the sanitizers' reports among it)
    // writes to standard error too.
    ::sigaction(SIGPIPE, &ignore, nullptr);
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    readEnd_ = ends[0];
    WriteEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        ::sigaction(Signals[i], &action, &Previous[i]);
    }
}

ShutdownSignals::~ShutdownSignals() {
    StopListening();
    if (readEnd_ >= 0) {
        for (std::size_t i = 0; i < Signals.size(); ++i) {
            ::sigaction(Signals[i], &Previous[i], nullptr);
        }
        ::close(WriteEnd);
        WriteEnd = -1;
        ::close(readEnd_);
    }
}

void ShutdownSignals::Listen() {
    if (readEnd_ < 0 || notifier_) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { CloseWindows(); });
}

void ShutdownSignals::StopListening() {
    notifier_.reset();
    opening_.reset();
}

void ShutdownSignals::CloseWindows() {
    char bytes[64];
    while (::read(readEnd_, bytes, sizeof bytes) > 0) {
    }
    // Every window, message boxes included: a box left open would keep its own event loop,
    // and with it the program, running. A window that refuses to close stays, as it would
    // for its close box.
    bool closing = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->close();
            closing = true;
        }
    }
    if (!closing && !opening_) {
        opening_ = std::make_unique<CloseOnShow>();
        QApplication::instance()->installEventFilter(opening_.get());
    }
}

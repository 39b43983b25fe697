#include "app/ShutdownSignals.h"

#include <QApplication>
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

} // namespace

ShutdownSignals::ShutdownSignals() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    readEnd_ = ends[0];
    WriteEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { CloseWindows(); });

    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        ::sigaction(Signals[i], &action, &Previous[i]);
    }
}

ShutdownSignals::~ShutdownSignals() {
    if (readEnd_ < 0) {
        return;
    }
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        ::sigaction(Signals[i], &Previous[i], nullptr);
    }
    notifier_.reset();
    ::close(WriteEnd);
    WriteEnd = -1;
    ::close(readEnd_);
}

void ShutdownSignals::CloseWindows() {
    char bytes[64];
    while (::read(readEnd_, bytes, sizeof bytes) > 0) {
    }
    // Every window, message boxes included: a box left open would keep its own event loop,
    // and with it the program, running. A window that refuses to close stays, as it would
    // for its close box.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->close();
        }
    }
}

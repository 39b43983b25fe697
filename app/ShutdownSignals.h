#pragma once

#include <memory>

class QSocketNotifier;

// While the object lives, SIGTERM, SIGINT and SIGHUP end the program the way the window's
// close box does: the program's windows are asked to close, so the window procedure
// returns and the whole shutdown runs. The handler only writes a byte to a pipe; the
// closing happens in the event loop, when a socket notifier sees that byte. A signal that
// comes before the event loop runs waits in the pipe until it does. The previous handlers
// come back on destruction. Needs the application object; one object at a time.
class ShutdownSignals {
public:
    ShutdownSignals();
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

private:
    void CloseWindows();

    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

#pragma once

#include <memory>

class QObject;
class QSocketNotifier;

// While the object lives, SIGTERM, SIGINT and SIGHUP end the program the way the window's
// close box does: the program's windows are asked to close, so the window procedure
// returns and the whole shutdown runs. The handler only writes a byte to a pipe; the
// closing happens in the event loop once Listen has been called, when a socket notifier sees
// that byte. A signal that comes before then waits in the pipe, and one that comes before the
// window opens closes the window as soon as it has opened. SIGPIPE is ignored from then on,
// to the end of the process, so that a closed standard error never ends the program. The
// previous handlers of the other signals come back on destruction. Made first thing in main, before
// any other work; one object at a time.
class ShutdownSignals {
public:
    ShutdownSignals();
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // Hands the requests to the event loop. Needs the application object, and ends before it.
    void Listen();
    void StopListening();

private:
    void CloseWindows();

    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QObject> opening_; // closes the next window that opens
};

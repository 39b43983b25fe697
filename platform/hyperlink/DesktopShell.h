#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace shell {

// The desktop shell's "open with the default action", on xdg-open.
//
// Open() finds xdg-open on PATH when it is called, starts it with the address as its one
// argument and returns at once; it never waits for xdg-open or for what it starts. The
// result codes are those of the shell's open request (ShellResult.h): shell::Started when
// xdg-open runs, or the failure found before it could. A failure that shows only when
// xdg-open exits goes to the caller's report, but only while the open is still answering
// the click: an xdg-open that ends within the answer time (AnswerTime unless changed)
// answers it; once that time has passed the open has succeeded, and whatever status
// xdg-open ends with later (a browser it waited for was closed or crashed) is ignored.
// Reports never arrive after the shell is destroyed; an xdg-open still running then (it
// waits for a browser it started itself) is ended, and the browser goes on.
class DesktopShell {
public:
    using Report = std::function<void(int result, const QString& file)>;

    DesktopShell();
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // Choice: three seconds is long enough for xdg-open to find and start a handler, or
    // to say that it cannot, and short enough that a report still reads as the click's.
    static constexpr std::chrono::milliseconds AnswerTime{3000};

    [[nodiscard]] int Open(const QString& file, Report report);
    // How many xdg-open processes started here have not exited yet.
    int Running() const;
    // How many of them are still within their answer time.
    int Answering() const;
    // For opens started from now on.
    void SetAnswerTime(std::chrono::milliseconds time);

    // What xdg-open gets for `file`. The link is a web address, so a text without a scheme
    // ("name:", where a dotted host followed by ":port" has none) goes out as "https://" +
    // text, the scheme under which the package and the metainfo name the website too;
    // xdg-open would take it for a file otherwise. A text with a scheme, an empty one and one
    // that starts with "-" (which Open refuses) go out unchanged.
    static QString OpenerArgument(const QString& file);
    // The shell's result code for an exit status of xdg-open.
    static int ResultForExit(int status);

private:
    std::unique_ptr<QObject> processes_; // parent of the running xdg-open processes
    std::chrono::milliseconds answerTime_ = AnswerTime;
};

} // namespace shell

#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

// The desktop shell's "open with the default action", on xdg-open.
//
// Open() finds xdg-open on PATH when it is called, starts it with the address as its one
// argument and returns at once; it never waits for xdg-open or for what it starts. The
// result codes are those of the shell's open request (ShellResult.h): shell::Started when
// xdg-open runs, or the failure found before it could. A failure that shows only when
// xdg-open exits goes to the caller's report when it exits. Reports never arrive after the
// shell is destroyed; an xdg-open still running then (it waits for a browser it started
// itself) is ended, and the browser goes on.
class DesktopShell {
public:
    using Report = std::function<void(int result, const QString& file)>;

    DesktopShell();
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    int Open(const QString& file, Report report);
    // How many xdg-open processes started here have not exited yet.
    int Running() const;

    // What xdg-open gets for `file`. The shell opens a bare host name as a web address,
    // and so does this one: a text without a scheme ("name:") whose first part (up to the
    // first "/", "?", "#" or ":port") is a host name of two or more labels goes out as
    // "http://" + text. Anything else, a text with a scheme above all, goes out unchanged.
    static QString OpenerArgument(const QString& file);
    // The shell's result code for an exit status of xdg-open.
    static int ResultForExit(int status);

private:
    std::unique_ptr<QObject> processes_; // parent of the running xdg-open processes
};

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A fake xdg-open, first on PATH while the object lives: it records the arguments of every
// call and exits with the status the test chose. PATH is put back on destruction.
class FakeOpener {
public:
    FakeOpener();
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    void SetExitStatus(int status);
    // While held, a call waits (a few seconds at most) before it exits.
    void Hold();
    void Release();

    // The arguments of each call so far, in order.
    std::vector<QStringList> Calls() const;

    // PATH holds only a folder without xdg-open until the next Install().
    void Remove();
    void Install();

private:
    QString Path(const char* name) const;

    QTemporaryDir dir_;
    QTemporaryDir empty_;
    QByteArray savedPath_;
};

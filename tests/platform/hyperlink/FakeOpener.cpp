#include "tests/platform/hyperlink/FakeOpener.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

// Only shell built-ins and absolute paths, so that it runs whatever PATH holds. Each call
// appends a line "call" and then one line per argument. A held call also ends as soon as
// the test process (%2) is gone, however it ended.
constexpr const char* Script = R"(#!/bin/sh
dir='%1'
printf 'call\n' >> "$dir/calls"
for a in "$@"; do printf '%s\n' "$a" >> "$dir/calls"; done
i=0
while [ -e "$dir/hold" ] && [ $i -lt 100 ] && kill -0 %2 2>/dev/null; do
    /bin/sleep 0.05; i=$((i+1))
done
status=0
[ -f "$dir/status" ] && read -r status < "$dir/status"
exit "$status"
)";

// An empty text still creates the file, which is what Hold() needs: the script tests just that
// "hold" exists.
void Write(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text.toUtf8());
    }
}

} // namespace

FakeOpener::FakeOpener() : savedPath_(qgetenv("PATH")) {
    const QString opener = Path("xdg-open");
    Write(opener, QString::fromLatin1(Script).arg(
                      dir_.path(), QString::number(QCoreApplication::applicationPid())));
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Install();
}

FakeOpener::~FakeOpener() {
    qputenv("PATH", savedPath_);
}

// The script reads the status after any wait, so a status set during a hold still applies to the
// waiting call.
void FakeOpener::SetExitStatus(int status) {
    Write(Path("status"), QString::number(status) + QLatin1Char('\n'));
}

void FakeOpener::Hold() {
    Write(Path("hold"), QString());
}

void FakeOpener::Release() {
    QFile::remove(Path("hold"));
}

std::vector<QStringList> FakeOpener::Calls() const {
    std::vector<QStringList> calls;
    QFile file(Path("calls"));
    if (!file.open(QIODevice::ReadOnly)) {
        return calls;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line == QLatin1String("call")) {
            calls.emplace_back();
        } else if (!calls.empty()) {
            calls.back().append(line);
        }
    }
    return calls;
}

void FakeOpener::Remove() {
    qputenv("PATH", empty_.path().toLocal8Bit());
}

// Built from the saved PATH, not the current one, so repeated calls don't pile up entries.
void FakeOpener::Install() {
    qputenv("PATH", dir_.path().toLocal8Bit() + ':' + savedPath_);
}

QString FakeOpener::Path(const char* name) const {
    return dir_.filePath(QString::fromLatin1(name));
}

#pragma once

#include "tests/support/LocaleForTheTest.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <clocale>
#include <string>

// The C library's locale as well as Qt's, for one test: what the program runs in under
// LANG=<name>.UTF-8, as Qt's start-up calls setlocale(LC_ALL, ""). A machine may have no
// locale generated but C, so the locale is made with localedef into a scratch directory
// first; Active() is false when that cannot be done.
class CLibraryLocale {
public:
    explicit CLibraryLocale(const char* name) : qt_(name) {
        const std::string full = std::string(name) + ".UTF-8";
        const QString target = dir_.path() + u'/' + QString::fromStdString(full);
        if (!dir_.isValid()) {
            return;
        }
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QString::fromLatin1(name), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), target});
        localedef.waitForFinished(120000);
        if (!QFileInfo::exists(target)) {
            return;
        }
        hadPath_ = qEnvironmentVariableIsSet("LOCPATH");
        previousPath_ = qgetenv("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(dir_.path()));
        previous_ = std::setlocale(LC_ALL, nullptr);
        active_ = std::setlocale(LC_ALL, full.c_str()) != nullptr;
    }
    ~CLibraryLocale() {
        if (!previous_.empty()) {
            std::setlocale(LC_ALL, previous_.c_str());
        }
        if (hadPath_) {
            qputenv("LOCPATH", previousPath_);
        } else {
            qunsetenv("LOCPATH");
        }
    }
    CLibraryLocale(const CLibraryLocale&) = delete;
    CLibraryLocale& operator=(const CLibraryLocale&) = delete;

    bool Active() const { return active_; }

private:
    LocaleForTheTest qt_;
    QTemporaryDir dir_;
    std::string previous_;
    QByteArray previousPath_;
    bool hadPath_ = false;
    bool active_ = false;
};

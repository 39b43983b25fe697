#pragma once

#include <QLocale>
#include <QString>

// The locale the program runs in, for one test.
class LocaleForTheTest {
public:
    explicit LocaleForTheTest(const char* name) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~LocaleForTheTest() { QLocale::setDefault(previous_); }
    LocaleForTheTest(const LocaleForTheTest&) = delete;
    LocaleForTheTest& operator=(const LocaleForTheTest&) = delete;

private:
    QLocale previous_;
};

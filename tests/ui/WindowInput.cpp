/*
 * Finds a control by name in the window, then sends it mouse and key events one at a time.
 */
#include "tests/ui/WindowInput.h"

#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

void Click(QWidget& window, const char* name) {
    QWidget* control = Find<QWidget>(window, name);
    QTest::mouseClick(control, Qt::LeftButton);
}

void TypeInto(QWidget& window, const char* name, const QString& text) {
    auto* field = Find<QLineEdit>(window, name);
    QTest::mouseClick(field, Qt::LeftButton);
    for (const QChar c : text) {
        // Only ASCII goes through the char overload: "A" (0x41) is sent here, while "€" (0x20AC)
        // takes the branch below.
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            // One key a character, as a layout that has it types it.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

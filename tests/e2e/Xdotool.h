#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>

// Real X input to the window under test, through xdotool: what a user's pointer and keys do.

// Runs xdotool with `args`; a failure fails the test.
void Xdotool(const QStringList& args);

// Moves the real pointer to `local` in `control`.
void MoveTo(QWidget* control, QPoint local);

// Clicks `button` on the centre of `control`, and returns once the click has reached it.
void ClickOn(QWidget* control, int button = 1);

#pragma once

#include <QString>
#include <QWidget>

// Headless input to the calculator window's controls, by name ("?CostPrice"), through Qt's
// own event delivery. A missing control ends the actions with a failure that names it
// (MissingControl).

// Clicks the control with the left button.
void Click(QWidget& window, const char* name);

// Clicks into the field (as a user would, no Tab) and types.
void TypeInto(QWidget& window, const char* name, const QString& text);

#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

// Runs the real program frame with Main as its window procedure, in a temporary working
// directory (the frame writes its settings file there). `actions` runs inside the window's
// event loop once the window is up and active; it must close the window. Returns the
// GlobalResponse that Main left.
std::uint8_t RunMainWith(const std::function<void(QWidget& window)>& actions);

// A control of the calculator window by its name ("?CostPrice").
template <typename T> T* Find(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

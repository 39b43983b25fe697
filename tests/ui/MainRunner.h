#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

// Runs the real program frame with Main as its window procedure, in a temporary working
// directory (the frame writes its settings file there). `actions` runs inside the window's
// event loop once the window is up and active; it must close the window. Returns the
// GlobalResponse that Main left. A control the actions look for and do not find ends them
// with a failure that names it; the window is then closed for them.
std::uint8_t RunMainWith(const std::function<void(QWidget& window)>& actions);

// What Find throws when the window has no such control: the actions cannot go on without it.
class MissingControl : public std::runtime_error {
public:
    explicit MissingControl(const std::string& what) : std::runtime_error(what) {}
};

// A control of the calculator window by its name in the window definition ("?CostPrice").
// Never null: a control that is missing, or of another kind than T, throws MissingControl.
template <typename T> T* Find(QWidget& window, const char* name) {
    auto* const found =
        window.findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    T* const control = qobject_cast<T*>(found);
    if (control == nullptr) {
        throw MissingControl(std::string("the window has no control ") + name +
                             (found != nullptr
                                  ? std::string(" of kind ") + T::staticMetaObject.className()
                                  : std::string()));
    }
    return control;
}

// The control that assistive technology knows as the window's link (role link).
QWidget* FindLink(QWidget& window);

// The invisible area laid over the link that takes its pointer and clicks.
QWidget* FindLinkHotArea(QWidget& window);

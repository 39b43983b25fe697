#pragma once

#include <functional>

class QWidget;

namespace shell {

// A text control made a link, as assistive technology sees it: role link, the text it
// shows as its name, and one action, press, that opens it as a click does. Nothing about
// focus changes: the control stays out of the Tab order.
//
// Registering replaces any interface assistive technology already holds for the control;
// the control is a link until it is unregistered or destroyed. `press` runs in the event
// loop, from the request of the assistive technology.
void RegisterAccessibleLink(QWidget* control, std::function<void()> press);
void UnregisterAccessibleLink(QWidget* control);

} // namespace shell

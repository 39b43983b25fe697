#include "ui/ThisHyperActive.h"

#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/Window.h"
#include "ui/Zentavo003Controls.h"

ThisHyperActive::ThisHyperActive(toolkit::Window& window) : CSHyperActiveClass(window) {}

void ThisHyperActive::TakeEvent() {
    const int event = GetWindow().Event();
    if (event == toolkit::Events::Accepted || event == toolkit::Events::NewSelection) {
        ChangeURL(Controls::String8, GetWindow().Text(Controls::String8));
    }
    CSHyperActiveClass::TakeEvent();
}

void ThisHyperActive::Run(std::optional<std::int32_t> HyperControl, std::int32_t /*LimitURL*/) {
    // Whatever the caller asks: -1 lets the component work the limit out, and it limits
    // e-mail addresses only, so the web address goes out whole.
    CSHyperActiveClass::Run(HyperControl, -1);
}

QString ThisHyperActive::GetListURL(std::int32_t /*HyperControl*/, const QString& /*HyperURL*/,
                                    std::optional<QString> /*FirstEmailName*/,
                                    std::optional<QString> /*LastEmailName*/) {
    // Asked only for a cell of a list control, and the window has none.
    return {};
}

#include "platform/toolkit/Alerts.h"

#include <QApplication>
#include <QMessageBox>

#include <canberra.h>
#include <dlfcn.h>

#include <optional>

namespace toolkit {

namespace {

// The desktop's event-sound library, loaded when the bell first rings rather than at start:
// only a bell on Wayland needs it, and it brings its decoders with it.
constexpr auto SoundLibrary = "libcanberra.so.0";

struct SoundCalls {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

template <typename Call> bool Resolve(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

// Empty when the library or one of its calls is missing; the bell then stays silent. The
// library stays loaded for the process.
std::optional<SoundCalls> LoadSoundLibrary() {
    void* library = dlopen(SoundLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    SoundCalls calls;
    if (!Resolve(library, "ca_context_create", calls.create) ||
        !Resolve(library, "ca_context_change_props", calls.changeProps) ||
        !Resolve(library, "ca_context_play", calls.play)) {
        dlclose(library);
        return std::nullopt;
    }
    return calls;
}

// The desktop's own bell sound, through its event-sound library. The library plays in the
// background: the call returns at once. Opened on the first bell, kept for the process.
bool RingDesktopBell() {
    static const std::optional<SoundCalls> calls = LoadSoundLibrary();
    static ca_context* const context = [] {
        ca_context* created = nullptr;
        if (!calls || calls->create(&created) != CA_SUCCESS) {
            return static_cast<ca_context*>(nullptr);
        }
        calls->changeProps(created, CA_PROP_APPLICATION_NAME, "Zentavo", nullptr);
        return created;
    }();
    if (context == nullptr) {
        return false;
    }
    // The window system's bell where the sound theme has one, else the plain bell.
    for (const char* event : {"bell-window-system", "bell"}) {
        if (calls->play(context, 0, CA_PROP_EVENT_ID, event, CA_PROP_EVENT_DESCRIPTION,
                        "Input refused", nullptr) == CA_SUCCESS) {
            return true;
        }
    }
    return false;
}

class QtAlertService final : public AlertService {
public:
    void Beep(int, int) override {
        // Qt's Wayland platform has no beep at all; X11 rings the server's bell.
        if (QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"))) {
            RingDesktopBell();
            return;
        }
        QApplication::beep();
    }

    void Message(const MessageRequest& request) override {
        QMessageBox box(request.owner);
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        box.setTextFormat(Qt::PlainText);
        box.setStandardButtons(QMessageBox::Ok);
        switch (request.icon) {
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        box.exec();
    }
};

std::shared_ptr<AlertService>& Current() {
    static std::shared_ptr<AlertService> service = std::make_shared<QtAlertService>();
    return service;
}

} // namespace

std::shared_ptr<AlertService> SetAlertService(std::shared_ptr<AlertService> service) {
    if (!service) {
        service = std::make_shared<QtAlertService>();
    }
    std::swap(service, Current());
    return service;
}

void Beep(int sound, int duration) {
    // Held for the call, so a service replaced meanwhile stays alive until it returns.
    const auto service = Current();
    service->Beep(sound, duration);
}

void WarningBeep() {
    Beep(WarningSound, WarningDuration);
}

void Message(const QString& caption, const QString& text, MessageIcon icon, QWidget* owner) {
    MessageRequest request{caption, text, icon, owner};
    request.text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    const auto service = Current();
    service->Message(request);
}

} // namespace toolkit

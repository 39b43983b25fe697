#include "platform/toolkit/Alerts.h"

#include <QApplication>
#include <QMessageBox>

namespace toolkit {

namespace {

class QtAlertService final : public AlertService {
public:
    void Beep(int, int) override { QApplication::beep(); }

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

#pragma once

#include <QString>

#include <memory>

class QWidget;

// The beep and the message box, the toolkit's two ways of telling the user something.
// Everything goes through one replaceable service so that tests capture what would have
// been heard or shown instead of blocking on a dialog.
namespace toolkit {

enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageRequest {
    QString caption;
    QString text; // already split into lines: every "|" of the caller's text became "\n"
    MessageIcon icon = MessageIcon::None;
    QWidget* owner = nullptr; // the window the box is modal to, or none
};

class AlertService {
public:
    virtual ~AlertService() = default;
    virtual void Beep(int sound, int duration) = 0;
    // Shows one box with one button that closes it; returns when it is closed.
    virtual void Message(const MessageRequest& request) = 0;
};

// Installs `service` for every later Beep and Message and returns the one it replaces.
// An empty pointer puts the real service (Qt's beep and QMessageBox) back.
std::shared_ptr<AlertService> SetAlertService(std::shared_ptr<AlertService> service);

void Beep(int sound, int duration);
// The warning beep, Beep(150, 16): a control refused its input.
inline constexpr int WarningSound = 150;
inline constexpr int WarningDuration = 16;
void WarningBeep();
// `text` may hold "|", which starts a new line.
void Message(const QString& caption, const QString& text, MessageIcon icon, QWidget* owner);

} // namespace toolkit

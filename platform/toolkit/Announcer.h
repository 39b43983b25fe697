#pragma once

#include <QString>
#include <QWidget>

namespace toolkit {

// What a screen reader says without anything taking the focus: an invisible status object
// of the window with the notification role. Each Announce shows it again under the new
// text, and a screen reader speaks a notification when it starts showing (Orca does; an
// alert role is not spoken on showing, and Qt has no announcement event of its own).
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    void Announce(const QString& text);
    QString Text() const { return text_; }

private:
    QString text_;
};

} // namespace toolkit

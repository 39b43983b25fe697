#include "platform/toolkit/EntryControl.h"

#include "numbers/LocaleNumbers.h"
#include "platform/toolkit/EntryAccessible.h"
#include "platform/toolkit/WindowAccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <utility>

namespace toolkit {

namespace {

// Refuses any change that would make the text longer than a field holds. The line edit
// then undoes the change and reports it (inputRejected), where a length limit alone would
// keep the part that fits and so make a different number of it.
class LengthGuard final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        return input.size() > EntryControl::LongestText ? Invalid : Acceptable;
    }
};

// A printable character typed, not a shortcut.
bool IsTyped(const QKeyEvent* event) {
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !event->text().isEmpty() && event->text().front().isPrint() &&
           (event->modifiers() & shortcut) == 0;
}

// The Paste of a line edit's own context menu: its text is the line edit's, in whatever
// language, with or without the shortcut after a tab.
QAction* PasteAction(const QMenu& menu) {
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text() == paste || action->text().startsWith(paste + QLatin1Char('\t'))) {
            return action;
        }
    }
    return nullptr;
}

// Whether text on its way in is longer than any field takes, told from its bytes before any
// of them are decoded: UTF-8 takes at most three bytes for a UTF-16 unit, so more than three
// bytes a unit hold more units than a field does.
bool TooLongForAField(const QMimeData* data) {
    if (data == nullptr) {
        return false;
    }
    constexpr qsizetype MostBytes = 3 * qsizetype{EntryControl::LongestText};
    for (const QString& format : data->formats()) {
        if (format.startsWith(QLatin1String("text/plain")) &&
            data->data(format).size() > MostBytes) {
            return true;
        }
    }
    return false;
}

// Inside its contents a line edit keeps this many pixels free on either side.
constexpr int LineEditMargin = 2;

// The keypad's decimal key as the display server names it (XKB keysyms KP_Decimal and
// KP_Separator), for a platform that reports the key without Qt::KeypadModifier.
constexpr quint32 KeypadDecimalSym = 0xffae;
constexpr quint32 KeypadSeparatorSym = 0xffac;

bool IsKeypadDecimal(const QKeyEvent* event) {
    if (event->key() != Qt::Key_Period && event->key() != Qt::Key_Comma) {
        return false;
    }
    return (event->modifiers() & Qt::KeypadModifier) != 0 ||
           event->nativeVirtualKey() == KeypadDecimalSym ||
           event->nativeVirtualKey() == KeypadSeparatorSym;
}

// A note is kept short: the field beside it shows the whole text.
constexpr int NoteLongestLine = 60;
// Black on the pale yellow of a note of help, whatever the desktop's theme.
constexpr QRgb NoteText = 0x000000;
constexpr QRgb NoteBackground = 0xFFFFE1;
// What tells a note among the window's other children.
constexpr const char* NoteProperty = "toolkitRefusalNote";
// Between the field and its note, so the note's frame does not hide the field's mark.
constexpr int NoteGap = 1;

// The field whose selection assistive technology is not to hear about, and the handler of
// accessibility updates that was in place before.
const QObject* SilencedEntry = nullptr;
QAccessible::UpdateHandler UpdatesBefore = nullptr;

void PassOnUnlessUnheard(QAccessibleEvent* event) {
    const bool selection = event->type() == QAccessible::TextSelectionChanged ||
                           event->type() == QAccessible::TextCaretMoved;
    if (selection && event->object() == SilencedEntry) {
        return;
    }
    // Qt has no public way to hand an update on to the platform but its own: step aside
    // while it goes through.
    QAccessible::installUpdateHandler(UpdatesBefore);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessUnheard);
}

// While it lasts, changes of `entry`'s selection and caret are not told to assistive
// technology. The focus reaches the accessibility bridge only after the field has handled
// it, so a selection made on the way in would be announced first and a screen reader would
// read the value twice: once for the selection, then for the focus, which reads it anyway.
class UnheardSelection {
public:
    explicit UnheardSelection(const QObject& entry) : outermost_(SilencedEntry == nullptr) {
        if (outermost_) {
            SilencedEntry = &entry;
            UpdatesBefore = QAccessible::installUpdateHandler(PassOnUnlessUnheard);
        }
    }
    ~UnheardSelection() {
        if (outermost_) {
            QAccessible::installUpdateHandler(UpdatesBefore);
            SilencedEntry = nullptr;
        }
    }
    UnheardSelection(const UnheardSelection&) = delete;
    UnheardSelection& operator=(const UnheardSelection&) = delete;

private:
    bool outermost_;
};

} // namespace

EntryControl::EntryControl(QWidget* parent) : QLineEdit(parent) {
    InstallEntryAccessibility();
    // The guard, not a length limit, decides: a limit would cut, and report the cut too.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LengthGuard(this));
    connect(this, &QLineEdit::inputRejected, this, &EntryControl::refused);
    // However the text was edited (a drop, a middle-click paste), it now speaks for itself.
    connect(this, &QLineEdit::textEdited, this, [this] { spoken_.clear(); });
}

void EntryControl::ShowText(const QString& text, bool blank, const QString& spoken) {
    const QString newSpoken = spoken == text ? QString() : spoken;
    if (text != this->text() || newSpoken != spoken_) {
        // A screen reader's copy of the text follows every step: from the spoken text back
        // to the shown one, the line edit's own change, then on to the new spoken text.
        SpeakShownText();
        if (text != this->text()) {
            setText(text);
        }
        if (!newSpoken.isEmpty()) {
            spoken_ = newSpoken;
            TellSpokenChange(text, spoken_);
        }
    }
    setModified(false);
    blank_ = blank;
}

QString EntryControl::SpokenText() const {
    return spoken_.isEmpty() ? text() : spoken_;
}

void EntryControl::FocusSelected(Qt::FocusReason reason) {
    if (hasFocus()) {
        selectAll();
        return;
    }
    const UnheardSelection unheard(*this);
    setFocus(reason);
    selectAll();
}

int EntryControl::CharactersAcross(QChar c) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    const QFontMetrics metrics = fontMetrics();
    // What the line edit needs beside the text itself before it starts to scroll it.
    const int spare = 2 * LineEditMargin + margins.left() + margins.right() + 1 +
                      std::max(0, -metrics.minRightBearing());
    return std::max(1, (contents.width() - spare) / std::max(1, metrics.horizontalAdvance(c)));
}

void EntryControl::SetBorder(const QColor& color) {
    if (color != border_) {
        border_ = color;
        update();
    }
}

void EntryControl::SetRefusal(const QString& why) {
    if (why == refusal_) {
        return;
    }
    refusal_ = why;
    if (refusal_.isEmpty()) {
        if (note_ != nullptr) {
            note_->hide();
        }
    } else {
        if (note_ == nullptr && parentWidget() != nullptr) {
            note_ = new QLabel(parentWidget());
            note_->setObjectName(objectName() + QStringLiteral(":Refusal"));
            note_->setProperty(NoteProperty, true);
            note_->setTextFormat(Qt::PlainText);
            note_->setFocusPolicy(Qt::NoFocus);
            // The field itself carries the reason for assistive technology, as its description.
            note_->setAttribute(Qt::WA_TransparentForMouseEvents);
            note_->setFrameShape(QFrame::Box);
            note_->setMargin(2);
            QPalette palette = note_->palette();
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                palette.setColor(group, QPalette::WindowText, QColor::fromRgb(NoteText));
                palette.setColor(group, QPalette::Window, QColor::fromRgb(NoteBackground));
            }
            note_->setPalette(palette);
            note_->setAutoFillBackground(true);
            HideFromAssistiveTechnology(note_);
        }
        if (note_ != nullptr) {
            note_->setFont(font());
            note_->setText(refusal_.size() > NoteLongestLine
                               ? refusal_.left(NoteLongestLine - 1) + QChar(0x2026)
                               : refusal_);
            PlaceNote();
            note_->raise();
            note_->show();
        }
    }
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent description(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

const QWidget* EntryControl::RefusalNote() const {
    return note_ != nullptr && !note_->isHidden() ? note_ : nullptr;
}

void EntryControl::PlaceNote() {
    const QWidget* area = parentWidget();
    const QSize size = note_->sizeHint().boundedTo(area->size());
    const int x =
        std::clamp(geometry().center().x() - size.width() / 2, 0, area->width() - size.width());
    const QRect below(QPoint(x, geometry().bottom() + 1 + NoteGap), size);
    const QRect above(QPoint(x, geometry().top() - NoteGap - size.height()), size);
    // Another field, a button or another field's note under the note would be out of sight
    // while it shows.
    const auto hides = [this, area](const QRect& place) {
        if (!area->rect().contains(place)) {
            return true;
        }
        for (const QObject* child : area->children()) {
            const auto* other = qobject_cast<const QWidget*>(child);
            const bool control = qobject_cast<const QLineEdit*>(child) != nullptr ||
                                 qobject_cast<const QAbstractButton*>(child) != nullptr ||
                                 child->property(NoteProperty).toBool();
            if (other != this && other != note_ && control && !other->isHidden() &&
                other->geometry().intersects(place)) {
                return true;
            }
        }
        return false;
    };
    note_->setGeometry(!hides(below) || hides(above) ? below : above);
}

void EntryControl::focusInEvent(QFocusEvent* event) {
    {
        // The line edit selects on its own for some reasons, this field for more.
        const UnheardSelection unheard(*this);
        QLineEdit::focusInEvent(event);
        // The press that brought the focus places the caret; selecting waits for its
        // release. A popup closing gives back the field as the user left it.
        selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
        if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) {
            selectAll();
        }
    }
    Q_EMIT focusGained(event->reason());
}

void EntryControl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT acceptRequested();
    }
    Q_EMIT focusLost();
}

void EntryControl::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (border_.isValid()) {
        // Heavy: a shape that is seen where a colour alone is not. Its outermost line is black,
        // apart from the light frame that it covers, whatever the colour inside it.
        QPainter painter(this);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border_, MarkWidth));
        constexpr qreal Half = MarkWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(Half, Half, -Half, -Half));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void EntryControl::keyPressEvent(QKeyEvent* event) {
    const QString mark = QString::fromStdString(numbers::ConventionsOf().decimalMark);
    if (IsKeypadDecimal(event) && event->text() != mark) {
        QKeyEvent typed(event->type(), event->key(), event->modifiers(), mark,
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        keyPressEvent(&typed);
        event->setAccepted(typed.isAccepted());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT acceptRequested();
        selectAll();
        event->accept();
        return;
    }
    if (!isReadOnly()) {
        if (event->matches(QKeySequence::Paste) &&
            TooLongForAField(QGuiApplication::clipboard()->mimeData())) {
            event->accept();
            Q_EMIT refused();
            return;
        }
        const bool inserts = IsTyped(event) || event->matches(QKeySequence::Paste);
        if (inserts || event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Backspace ||
            event->key() == Qt::Key_Delete) {
            StartEditing(inserts);
        }
    }
    QLineEdit::keyPressEvent(event);
}

void EntryControl::inputMethodEvent(QInputMethodEvent* event) {
    if (!isReadOnly() && !event->commitString().isEmpty()) {
        StartEditing(true);
    }
    QLineEdit::inputMethodEvent(event);
}

void EntryControl::mouseReleaseEvent(QMouseEvent* event) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection()) {
        selectOnRelease_ = false;
        event->accept();
        if (TooLongForAField(clipboard->mimeData(QClipboard::Selection))) {
            Q_EMIT refused();
            return;
        }
        Q_EMIT textBrought(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // A drag that chose part of the text keeps that choice.
    if (std::exchange(selectOnRelease_, false) && !hasSelectedText()) {
        selectAll();
    }
}

void EntryControl::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    // The word rules cut a number at its marks ("00" of "42.00"), and typing would replace
    // that part alone: a figure the user never meant.
    if (event->button() == Qt::LeftButton) {
        selectAll();
    }
}

void EntryControl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The field may not have had the focus, so its caret is wherever it was left: Paste
    // would put the text into the middle of what the field shows.
    if (QAction* paste = PasteAction(*menu)) {
        disconnect(paste, nullptr, this, nullptr);
        connect(paste, &QAction::triggered, this, [this] {
            const QClipboard* clipboard = QGuiApplication::clipboard();
            if (TooLongForAField(clipboard->mimeData())) {
                Q_EMIT refused();
                return;
            }
            Q_EMIT textBrought(clipboard->text());
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool EntryControl::BringsText(const QDropEvent* event) const {
    return event->source() != this && !isReadOnly() && event->mimeData()->hasText();
}

void EntryControl::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void EntryControl::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this) {
        QLineEdit::dragMoveEvent(event);
    } else if (BringsText(event)) {
        // Copied, never moved: the field it came from keeps what it shows.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void EntryControl::dropEvent(QDropEvent* event) {
    if (!BringsText(event)) {
        QLineEdit::dropEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (TooLongForAField(event->mimeData())) {
        Q_EMIT refused();
        return;
    }
    Q_EMIT textBrought(event->mimeData()->text());
}

void EntryControl::StartEditing(bool inserts) {
    SpeakShownText();
    if (inserts && blank_ && !isModified()) {
        // Not the user's selection: a screen reader would read out the blank being replaced.
        const UnheardSelection unheard(*this);
        selectAll();
    }
}

void EntryControl::SpeakShownText() {
    if (!spoken_.isEmpty()) {
        TellSpokenChange(std::exchange(spoken_, QString()), text());
    }
}

void EntryControl::TellSpokenChange(const QString& before, const QString& after) {
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update(this, 0, before, after);
        QAccessible::updateAccessibility(&update);
    }
}

} // namespace toolkit

#include "EntryControl.moc"

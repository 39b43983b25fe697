#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>

namespace toolkit {

// A one-line field that tells its window when it gains the focus, and when its input is
// to be accepted: Enter, or the focus leaving it (other than for a popup menu).
//
// What the user meets:
// - Whatever brings the focus (Tab, Shift+Tab, a click, the window being activated, the
//   window giving it back) selects the whole text, so typing replaces it. A click selects
//   when the button is released, and a drag that chose part of the text keeps that choice.
//   A double-click selects the whole text too: the field holds one number.
// - Enter accepts the field and selects its text again, as Tab would leave it selected.
// - A text shown as a blank (ShowText with `blank`) is replaced by the first character
//   typed or pasted, wherever the caret is.
// - Input that would make the text longer than LongestText is refused whole, never cut:
//   the field tells its window (refused), which warns the user.
// - The keypad's decimal key types the locale's decimal mark, whatever the layout prints on it
//   and whether or not the platform reports it as a keypad key (Wayland does not).
// - Text brought by the mouse (a middle-click paste, a drop from elsewhere, the context menu's
//   Paste) is the field's whole new value: it goes to textBrought, never into the text shown.
//   Ctrl+V and Shift+Insert paste at the caret, as in any text field.
// - Assistive technology reads the field's spoken text (ShowText) and hears every change,
//   except the selections the field makes for itself (on the focus arriving, replacing a
//   blank): the focus reads its selection, so the value is spoken once.
// - A refusal (SetRefusal) shows on the field itself, told apart by its shape and not only by
//   its colours: a heavy border, and a note beside the field that says why, which needs no
//   pointer. Assistive technology reads the reason as the field's description.
class EntryControl : public QLineEdit {
    Q_OBJECT

public:
    // Far beyond any number a field takes, yet short enough to keep a field responsive.
    static constexpr int LongestText = 32767;

    explicit EntryControl(QWidget* parent);

    // Shows `text`, unedited. When that text is already shown, the selection and the caret
    // stay as they are. `spoken` is what a screen reader reads instead of `text` (empty:
    // the text itself) until the user edits the field.
    void ShowText(const QString& text, bool blank, const QString& spoken = {});
    // What assistive technology reads as the field's value.
    QString SpokenText() const;
    // Takes the focus (for `reason`) and selects the whole text. Assistive technology hears
    // of the selection only when the field had the focus already: otherwise the focus, which
    // it hears of after, reads the selection anyway.
    void FocusSelected(Qt::FocusReason reason);
    // How many `c` fill the visible width of the field.
    int CharactersAcross(QChar c) const;
    // A heavy border of `color` just inside the field's edge, drawn over its frame; an
    // invalid colour takes it away.
    void SetBorder(const QColor& color);
    // Why the text the field shows was refused, shown in a note next to the field and told to
    // assistive technology; empty: the field holds nothing refused.
    void SetRefusal(const QString& why);
    QString Refusal() const { return refusal_; }
    // The note that shows the refusal: null while there is none.
    const QWidget* RefusalNote() const;
    // Border widths of the refusal mark, in pixels.
    static constexpr int MarkWidth = 3;

Q_SIGNALS:
    // For what `reason` (the window coming back with it: Qt::ActiveWindowFocusReason).
    void focusGained(Qt::FocusReason reason);
    // Before focusLost, when the focus leaves for anything but a popup menu.
    void acceptRequested();
    void focusLost();
    void refused();
    // Text brought by the mouse, to be read as the field's whole value.
    void textBrought(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The user starts to change the text: a screen reader that read the spoken text is told
    // that it now reads the text itself, and what `inserts` text replaces a blank whole.
    void StartEditing(bool inserts);
    // A phrase that stood for the text gives way to the text, and a screen reader hears it.
    void SpeakShownText();
    void TellSpokenChange(const QString& before, const QString& after);
    // Whether a drag brings text from outside this field that the field takes whole.
    bool BringsText(const QDropEvent* event) const;
    // The note under the field, or over it where under would leave the window or hide
    // another control.
    void PlaceNote();

    bool selectOnRelease_ = false;
    bool blank_ = false;
    QColor border_;
    QString spoken_; // empty while the text speaks for itself
    QString refusal_;
    QLabel* note_ = nullptr; // a sibling, owned by the parent
};

} // namespace toolkit

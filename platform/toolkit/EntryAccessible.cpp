/*
 * Exposes an entry field to assistive technology as editable text, reporting what the field
 * speaks, which can differ from what it holds. Once the factory is installed, Qt calls it for an
 * object and gets an adapter if that object is an entry field. Queries read the field afresh on
 * each call, so the adapter keeps no text of its own. Where spoken and held text are equal,
 * offsets pass straight through to the field; otherwise selection and editing treat the content as
 * one whole and the caret is reported at 0.
 */
#include "platform/toolkit/EntryAccessible.h"

#include "platform/toolkit/EntryControl.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace toolkit {

namespace {

class EntryAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit EntryAccessible(EntryControl* entry)
        : QAccessibleWidget(entry, QAccessible::EditableText) {}

    // Each interface is a separate base subobject with its own address, so the cast to the exact
    // base must come before the conversion to void*; returning plain `this` would hand the caller
    // a wrong pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The value is the spoken text. A pending refusal takes the place of the widget's own
    // description, which returns once the refusal is empty.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) {
            return Spoken();
        }
        if (type == QAccessible::Description && !Entry()->Refusal().isEmpty()) {
            return Entry()->Refusal();
        }
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Entry()->isReadOnly();
        state.readOnly = Entry()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // ---- text
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Entry()->hasSelectedText()) {
            return;
        }
        // Offsets into the held text mean nothing in a differing spoken text, so even a partial
        // selection is reported as all of it: 0 to 7 for seven spoken characters.
        if (Literal()) {
            *start = Entry()->selectionStart();
            *end = *start + Entry()->selectionLength();
        } else {
            *end = static_cast<int>(Spoken().size());
        }
    }
    int selectionCount() const override { return Entry()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Entry()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) {
            return;
        }
        // The interface gives an end offset but the field takes a length: 2 to 5 becomes start 2,
        // length 3. Without matching offsets, a non-empty range selects everything and an empty
        // one clears the selection.
        if (Literal()) {
            Entry()->setSelection(start, end - start);
        } else if (end > start) {
            Entry()->selectAll();
        } else {
            Entry()->deselect();
        }
    }
    int cursorPosition() const override { return Literal() ? Entry()->cursorPosition() : 0; }
    void setCursorPosition(int position) override {
        if (Literal()) {
            Entry()->setCursorPosition(position);
        }
    }
    QString text(int start, int end) const override { return Spoken().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Spoken().size()); }
    QRect characterRect(int offset) const override {
        const QString shown = Spoken();
        if (!Literal() || offset < 0 || offset >= shown.size()) {
            return QRect(Entry()->mapToGlobal(QPoint(0, 0)), Entry()->size());
        }
        // Close enough for a magnifier: the text laid out in the field's font as aligned.
        const QFontMetrics metrics = Entry()->fontMetrics();
        const QRect area = Entry()->rect();
        const int width = metrics.horizontalAdvance(shown);
        // In a field 100 wide with its left at 0, text 40 wide starts at 2 when left-aligned, at
        // 30 when centred and at 57 when right-aligned, since QRect::right() is 99 there.
        int left = area.left() + 2;
        if (Entry()->alignment() & Qt::AlignHCenter) {
            left = area.left() + (area.width() - width) / 2;
        } else if (Entry()->alignment() & Qt::AlignRight) {
            left = area.right() - 2 - width;
        }
        const QPoint topLeft(left + metrics.horizontalAdvance(shown.left(offset)),
                             area.top() + (area.height() - metrics.height()) / 2);
        return QRect(Entry()->mapToGlobal(topLeft),
                     QSize(metrics.horizontalAdvance(shown.at(offset)), metrics.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Literal() ? Entry()->cursorPositionAt(Entry()->mapFromGlobal(point)) : 0;
    }
    void scrollToSubstring(int, int) override {}
    // One run without attributes covers the whole text, whatever offset is asked for.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // ---- editing, through the field's own editing so that its rules hold
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (Entry()->isReadOnly()) {
            return;
        }
        // The insertion replaces whatever is selected, so the range is selected first; empty text
        // then deletes it. When the spoken text differs, the range cannot be mapped and the whole
        // content is replaced, even for an insertion at one offset.
        if (Literal()) {
            Entry()->setSelection(start, end - start);
        } else {
            Entry()->selectAll();
        }
        Entry()->insert(text);
    }

private:
    EntryControl* Entry() const { return static_cast<EntryControl*>(widget()); }
    QString Spoken() const { return Entry()->SpokenText(); }
    // The field speaks its own text, so offsets in the spoken text are offsets in the field.
    bool Literal() const { return Entry()->SpokenText() == Entry()->text(); }
};

QAccessibleInterface* EntryFactory(const QString&, QObject* object) {
    if (auto* entry = qobject_cast<EntryControl*>(object)) {
        return new EntryAccessible(entry);
    }
    // A null result lets Qt go on to the other installed factories.
    return nullptr;
}

} // namespace

void InstallEntryAccessibility() {
    // The static initialiser runs once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(EntryFactory);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace toolkit

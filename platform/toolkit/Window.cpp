#include "platform/toolkit/Window.h"

#include "decimal/Decimal.h"
#include "numbers/LocaleNumbers.h"
#include "numbers/RefusalWords.h"
#include "platform/runtime/Trace.h"
#include "platform/toolkit/Alerts.h"
#include "platform/toolkit/BoxControl.h"
#include "platform/toolkit/ButtonControl.h"
#include "platform/toolkit/EntryControl.h"
#include "platform/toolkit/LineControl.h"
#include "platform/toolkit/RegionControl.h"
#include "platform/toolkit/WindowAccessible.h"
#include "platform/toolkit/WindowPrivate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace toolkit {

namespace {

// The control `id` in `controls`, const or not as `controls` is; null for none.
template <typename Controls> auto* StateIn(Controls& controls, int id) {
    // Identifiers count from 1, so WindowId (0), negative numbers and numbers past the end all
    // give null. With 7 controls, 7 is element 6 and 8 is null.
    return id >= 1 && id <= static_cast<int>(controls.size())
               ? &controls[static_cast<std::size_t>(id) - 1]
               : nullptr;
}

// Choice: a value too large for its field shows as a row of these across the field, as a
// spreadsheet shows a number too wide for its cell, and is read out as the phrase.
constexpr QChar OverflowMark = QLatin1Char('#');
constexpr auto TooLargeSpoken = QLatin1StringView("too large for this field");
// Choice: a value that came from a division by zero shows as this mark, which no one takes
// for a figure, and is read out as the phrase; the value itself stays as it was stored.
constexpr QStringView UndefinedMark = u"\u2013 ? \u2013";
constexpr auto UndefinedSpoken = QLatin1StringView("cannot be calculated");
// Before the control that the focus went to from a refusing field.
constexpr auto ReachedSpoken = QLatin1StringView("; now at ");
// The text as the reason quotes it: the field shows it whole.
constexpr int QuotedLongest = 24;
// Long enough to be seen from the corner of an eye, short enough not to be in the way.
constexpr int FlashMilliseconds = 500;

QString Quoted(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.size() > QuotedLongest ? trimmed.left(QuotedLongest - 1) + QChar(0x2026)
                                          : trimmed;
}

// Why `text` was refused, as a sentence about it: "1,500 reads two ways: type 1500 or 1,5",
// "123456 is too large for this field", "1x2 is not a number this field can hold".
QString WhyRefused(const QString& text, const numbers::ReadResult& result) {
    const bool describes = result.refusal == numbers::Refusal::NotANumber ||
                           result.refusal == numbers::Refusal::TooLarge;
    return Quoted(text) + (describes ? QLatin1StringView(" is ") : QLatin1StringView(" ")) +
           numbers::RefusalWords(result);
}

// WCAG's relative luminance and contrast of two colours.
double Luminance(const QColor& color) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The border of a refusal's mark stands out from the field as it looks unmarked, in light
// and shade and so for every kind of colour vision: black on a light field, white on a dark.
QColor MarkBorder(const QColor& unmarked) {
    return Contrast(Qt::black, unmarked) >= Contrast(Qt::white, unmarked) ? QColor(Qt::black)
                                                                          : QColor(Qt::white);
}
std::uint32_t Or(std::uint32_t color, std::uint32_t otherwise) {
    return color != NoColor ? color : otherwise;
}

// A colour of an enabled control; a disabled one keeps the window's disabled colours.
void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

} // namespace

QPalette WindowPalette(std::uint32_t background) {
    const QColor face = ToQColor(DefaultFace);
    const QColor window = ToQColor(Or(background, DefaultFace));
    const QColor text = ToQColor(DefaultTextColor);
    // Bevels and frames in the shades the style derives from a face, as for a plain one.
    const QPalette shades(face, window);
    QPalette palette;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor shown = group == QPalette::Disabled ? ToQColor(DisabledTextColor) : text;
        // Every role, so that nothing is left to be taken from the desktop's palette.
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            // NoRole lies inside the range the loop counts through but stands for no colour.
            if (r != QPalette::NoRole) {
                // The Active shades go into all three groups, so a disabled control differs from
                // an enabled one only in the five text roles set next. The assignments below must
                // follow this loop, which would otherwise overwrite them.
                palette.setColor(group, r, shades.color(QPalette::Active, r));
            }
        }
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
              QPalette::HighlightedText}) {
            palette.setColor(group, role, shown);
        }
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Base, ToQColor(DefaultFieldBackground));
        palette.setColor(group, QPalette::AlternateBase, ToQColor(DefaultFieldBackground));
        palette.setColor(group, QPalette::ToolTipBase, ToQColor(DefaultFieldBackground));
        palette.setColor(group, QPalette::PlaceholderText, ToQColor(DisabledTextColor));
        palette.setColor(group, QPalette::BrightText, ToQColor(DefaultFieldBackground));
    }
    return palette;
}

// ---- looks

void Window::Private::FitNatural(int id) {
    ControlState& state = *State(id);
    if (state.def == nullptr) {
        return;
    }
    const ControlDef& control = *state.def;
    if (control.w != Natural && control.h != Natural) {
        state.widget->resize(units.ToPixelsX(control.w), units.ToPixelsY(control.h));
        return;
    }
    // Measuring a text opens its font face: a window being built leaves that to its first
    // frame, or to someone asking where the control is. Resized meanwhile, so that showing
    // the window does not measure it either.
    if (!open && !exposed) {
        state.fitPending = true;
        state.widget->resize(0, 0);
    } else {
        Measure(id);
    }
}

void Window::Private::Measure(int id) {
    ControlState& state = *State(id);
    const ControlDef& control = *state.def;
    const QSize natural = state.widget->sizeHint();
    const int w = control.w == Natural ? natural.width() : units.ToPixelsX(control.w);
    const int h = control.h == Natural ? natural.height() : units.ToPixelsY(control.h);
    state.widget->resize(w, h);
    state.fitPending = false;
}

void Window::Private::Settle(int id) {
    ControlState* state = State(id);
    if (state == nullptr) {
        return;
    }
    if (state->pendingFont) {
        state->widget->setFont(*std::exchange(state->pendingFont, std::nullopt));
    }
    if (state->fitPending) {
        Measure(id);
    }
}

void Window::Private::FirstFrame() {
    if (std::exchange(exposed, true)) {
        return;
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Settle(static_cast<int>(i) + 1);
    }
}

void Window::Private::ApplyColors(int id) {
    ControlState& state = *State(id);
    QWidget* widget = state.widget;
    // From the window's own palette, never the desktop's.
    QPalette palette = top->palette();
    std::uint32_t text = state.textColor;
    std::uint32_t background = state.background;
    if (state.kind == ControlKind::Entry && state.focused && state.def != nullptr &&
        state.def->focusBackground != NoColor) {
        text = state.def->focusColor;
        background = state.def->focusBackground;
    }
    const QColor markBorder = MarkBorder(ToQColor(Or(background, DefaultFieldBackground)));
    const bool warning = state.warned || state.marked;
    if (state.kind == ControlKind::Entry && warning && def.warningBackground != NoColor) {
        text = def.warningColor;
        background = def.warningBackground;
    }
    text = Or(text, DefaultTextColor);
    switch (state.kind) {
    case ControlKind::Text:
    case ControlKind::Prompt:
        SetEnabledColor(palette, QPalette::WindowText, ToQColor(text));
        if (background != NoColor) {
            SetEnabledColor(palette, QPalette::Window, ToQColor(background));
        }
        widget->setAutoFillBackground(background != NoColor);
        break;
    case ControlKind::Entry: {
        const std::uint32_t field = Or(background, DefaultFieldBackground);
        SetEnabledColor(palette, QPalette::Text, ToQColor(text));
        SetEnabledColor(palette, QPalette::HighlightedText, ToQColor(text));
        SetEnabledColor(palette, QPalette::Base, ToQColor(field));
        // Selected text stays readable: the field's own colour, a little darker.
        SetEnabledColor(palette, QPalette::Highlight, ToQColor(field).darker(130));
        static_cast<EntryControl*>(widget)->SetBorder(state.marked ? markBorder : QColor());
        break;
    }
    case ControlKind::Button:
        SetEnabledColor(palette, QPalette::ButtonText, ToQColor(text));
        if (background != NoColor) {
            SetEnabledColor(palette, QPalette::Button, ToQColor(background));
        }
        widget->setPalette(palette);
        static_cast<ButtonControl*>(widget)->SetFace(ToQColor(background), ToQColor(text));
        return;
    // Lines and boxes paint themselves and keep no palette.
    case ControlKind::Line:
        static_cast<LineControl*>(widget)->SetColor(ToQColor(text));
        return;
    case ControlKind::Box:
        static_cast<BoxControl*>(widget)->SetFill(ToQColor(background));
        return;
    default:
        break;
    }
    widget->setPalette(palette);
}

// ---- entries

void Window::Private::ShowValue(int id) {
    ControlState& state = *State(id);
    auto* entry = static_cast<EntryControl*>(state.widget);
    if (state.value == nullptr || !state.picture) {
        return;
    }
    if (state.value->Undefined()) {
        entry->ShowText(UndefinedMark.toString(), true, UndefinedSpoken);
        return;
    }
    if (state.value->Overflowed()) {
        Settle(id); // the marks that fit depend on the field's font
        entry->ShowText(QString(entry->CharactersAcross(OverflowMark), OverflowMark), true,
                        TooLargeSpoken);
        return;
    }
    // A field showing zero is empty to the user: what is typed replaces the 0.00.
    entry->ShowText(QString::fromStdString(
                        numbers::WrittenNumber(state.value->ToString(), numbers::ConventionsOf())),
                    state.value->IsZero());
}

bool Window::Private::CommitEntry(int id) {
    const ControlState& state = *State(id);
    const auto* entry = static_cast<const QLineEdit*>(state.widget);
    // A refused text left as it is was answered once; it is not offered again.
    if (!entry->isModified() || (state.marked && entry->text() == state.refusedText)) {
        return !state.marked;
    }
    return CommitText(id, entry->text());
}

bool Window::Private::CommitText(int id, const QString& text) {
    ControlState& state = *State(id);
    const auto* entry = static_cast<const QLineEdit*>(state.widget);
    if (state.value == nullptr || !state.picture || entry->isReadOnly()) {
        return true;
    }
    const numbers::Quantity quantity =
        state.def->percent ? numbers::Quantity::Percent : numbers::Quantity::Amount;
    const numbers::ReadResult read = state.picture->Check(
        QStringView(text), numbers::ConventionsOf(), quantity, state.value->MaxCents());
    if (!read || !state.value->SetCents(*read.cents)) {
        Reject(id, text, WhyRefused(text, read));
        return false;
    }
    Mark(id, {});
    ShowValue(id);
    Deliver(Events::Accepted, id);
    return true;
}

void Window::Private::CommitAllEntries() {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind == ControlKind::Entry) {
            CommitEntry(static_cast<int>(i) + 1);
        }
    }
}

void Window::Private::Reject(int id, const QString& text, const QString& why) {
    auto* entry = static_cast<EntryControl*>(State(id)->widget);
    if (entry->text() != text) {
        // Brought by the mouse: an edit like typing, so that Ctrl+Z takes it back.
        entry->selectAll();
        entry->insert(text);
    }
    Mark(id, why);
    State(id)->refusedText = entry->text();
    Warn(id, RefusalSpoken(id) + FocusReached(id));
    if (entry->hasFocus()) {
        // What is typed next replaces it, whatever brought it.
        entry->selectAll();
    }
}

QString Window::Private::RefusalSpoken(int id) const {
    const ControlState& state = *State(id);
    return state.marked ? state.widget->accessibleName() + QLatin1StringView(": ") + state.refusal
                        : QString();
}

QString Window::Private::FocusReached(int id) const {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == State(id)->widget || focus->window() != top.get()) {
        return {};
    }
    // A screen reader names the control the focus reached before the warning breaks in.
    QString name = focus->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(focus);
        name.isEmpty() && button) {
        name = button->text().trimmed();
    }
    return name.isEmpty() ? QString() : ReachedSpoken + name;
}

void Window::Private::Mark(int id, const QString& why) {
    ControlState& state = *State(id);
    const bool marked = !why.isEmpty();
    if (state.marked != marked || state.refusal != why) {
        state.marked = marked;
        state.refusal = why;
        if (!marked) {
            state.refusedText.clear();
        }
        ApplyColors(id);
        static_cast<EntryControl*>(state.widget)->SetRefusal(why);
    }
}

// WindowId flashes every entry, an entry's own number flashes that one. The number of any other
// control flashes nothing, but the beep and the announcement still come.
void Window::Private::Warn(int id, const QString& why) {
    WarningBeep();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const int entry = static_cast<int>(i) + 1;
        if (controls[i].kind == ControlKind::Entry && (id == WindowId || id == entry)) {
            controls[i].warned = true;
            ApplyColors(entry);
        }
    }
    // Starting a running timer begins its time anew, so a second warning after 300 ms keeps the
    // colours for 500 ms more, 800 in all.
    flashTimer.start(FlashMilliseconds);
    announcer->Announce(why);
}

void Window::Private::WarnRefused(int id) {
    Warn(id, State(id)->widget->accessibleName() +
                 QLatin1StringView(": not a number this field can hold"));
}

void Window::Private::EndFlash() {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The flag has to be cleared before ApplyColors reads it, or the warning colours would be
        // painted again. Controls that were not warned are left alone.
        if (std::exchange(controls[i].warned, false)) {
            ApplyColors(static_cast<int>(i) + 1);
        }
    }
}

// ---- events

void Window::Private::Deliver(int ev, int control) {
    queue.Deliver(ev, control);
}

Level Window::Private::Dispatch() {
    const QueuedEvent current = queue.Current();
    runtime::Trace("toolkit.Event ", current.event, " ", current.control);
    const ControlState* control = State(current.control);
    const QScopedValueRollback answering(answeringPress, current.event == Events::Accepted &&
                                                             control != nullptr &&
                                                             control->kind == ControlKind::Button);
    return handler ? handler() : Level::Benign;
}

void Window::Private::TearDown() {
    // Cleared first, so IsOpen already answers false in whatever the closing below sets off.
    open = false;
    timer.stop();
    flashTimer.stop();
    if (top->isVisible()) {
        top->CloseNow();
    }
    // Comes last: when the owner is told, the timers are stopped and the window is closed.
    if (finishedHandler) {
        finishedHandler();
    }
}

void Window::Private::StartTimer() {
    if (open && timerHundredths > 0 && !timerPaused && top->PointerInside()) {
        timer.start(timerHundredths * 10);
    } else {
        timer.stop();
    }
}

ControlState* Window::Private::State(int id) {
    return StateIn(controls, id);
}

const ControlState* Window::Private::State(int id) const {
    return StateIn(controls, id);
}

// ---- the public face

Window::Window(const WindowDef& definition, std::span<Decimal* const> bindings)
    : d_(std::make_unique<Private>(definition, bindings)) {
    // Both hooks hold `this`, so the queue must not call them once the window is gone; the
    // destructor sees to that.
    d_->queue.SetHandler([this] { return d_->Dispatch(); });
    d_->queue.SetFinishedHook([this] { d_->TearDown(); });
    Display();
}

Window::~Window() {
    // Taking the widgets down moves the focus out of a field; that must find the window
    // finished and its controls still there, and tells nobody.
    d_->queue.SetFinishedHook({});
    d_->queue.Finish();
    // With the finished hook emptied TearDown does not run, so the timers are stopped here.
    d_->timer.stop();
    d_->flashTimer.stop();
    d_->top.reset();
}

void Window::Open(QWidget* owner) {
    // A window opens once: a second call while it is open does nothing, and neither does a call
    // after its queue has finished.
    if (d_->open || d_->queue.Finished()) {
        return;
    }
    if (owner != nullptr) {
        // Qt applies a change of modality only when a window is shown, so this has to come before
        // show(). The owner serves only to ask for modality; it does not become the parent here.
        d_->top->setWindowModality(Qt::ApplicationModal);
    }
    d_->open = true;
    d_->top->show();
    Post(Events::OpenWindow);
}

bool Window::IsOpen() const {
    return d_->open;
}

void Window::Close() {
    // The rest of the closing happens in TearDown, through the queue's finished hook. The widgets
    // themselves live until the destructor.
    d_->queue.Finish();
}

void Window::SetEventHandler(EventHandler handler) {
    d_->handler = std::move(handler);
}

void Window::SetFinishedHandler(std::function<void()> finished) {
    d_->finishedHandler = std::move(finished);
}

// The handler is called without arguments; Event and Field are how it learns what happened and to
// which control.
int Window::Event() const {
    return d_->queue.Current().event;
}

int Window::Field() const {
    return d_->queue.Current().control;
}

int Window::Accepted() const {
    return d_->queue.Accepted();
}

void Window::Post(int event, int control) {
    d_->top->PostToolkitEvent(event, control);
}

void Window::Warn(int control, const QString& why) {
    d_->Warn(control, why);
}

void Window::Announce(const QString& text) {
    d_->announcer->Announce(text);
}

int Window::RefusedEntry() const {
    for (std::size_t i = 0; i < d_->controls.size(); ++i) {
        if (d_->controls[i].marked) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

QString Window::Refusal(int control) const {
    return d_->State(control) != nullptr ? d_->RefusalSpoken(control) : QString();
}

// Gives name and spoken text of each entry in control order, hidden or disabled ones included,
// parted by commas.
QString Window::SpokenEntries() const {
    QStringList spoken;
    for (const ControlState& state : d_->controls) {
        if (state.kind == ControlKind::Entry) {
            const auto* entry = static_cast<const EntryControl*>(state.widget);
            spoken.append(entry->accessibleName() + QLatin1Char(' ') + entry->SpokenText());
        }
    }
    return spoken.join(QLatin1StringView(", "));
}

void Window::Display(int control) {
    for (std::size_t i = 0; i < d_->controls.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        if (d_->controls[i].kind == ControlKind::Entry && (control == WindowId || control == id)) {
            // A refused text stays in sight until the program answers a button with a value
            // in its place (Clear, a result); a redisplay for anything else leaves it.
            if (d_->controls[i].marked && !d_->answeringPress) {
                continue;
            }
            d_->Mark(id, {});
            d_->ShowValue(id);
        }
    }
}

// Gives the focus to `control` or, when it cannot take it, to the next one that can: with 3
// disabled, Select(3) goes on to 4. WindowId starts at the first control. The search does not wrap
// round, and the focus stays where it is when nothing fits.
void Window::Select(int control) {
    for (int id = std::max(control, 1); id <= LastControl(); ++id) {
        QWidget* widget = d_->State(id)->widget;
        // isHidden asks whether the control itself was hidden, not whether it is on screen, so a
        // field can be selected before the window is shown.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled() &&
            !widget->isHidden()) {
            if (auto* entry = qobject_cast<EntryControl*>(widget)) {
                entry->FocusSelected(Qt::OtherFocusReason);
            } else {
                widget->setFocus(Qt::OtherFocusReason);
            }
            return;
        }
    }
}

void Window::SetTimer(int hundredths) {
    d_->timerHundredths = std::max(hundredths, 0);
    d_->StartTimer();
}

int Window::Timer() const {
    return d_->timerHundredths;
}

void Window::PauseTimer(bool paused) {
    // Only a change restarts it: a resume asked for on every pointer move must not keep
    // putting the next tick off.
    if (paused != d_->timerPaused) {
        d_->timerPaused = paused;
        d_->StartTimer();
    }
}

bool Window::TimerPaused() const {
    return d_->timerPaused;
}

int Window::GetProperty(int property) const {
    // AcceptAll is the one property kept; others read as 0, and SetProperty ignores them.
    return property == Property::AcceptAll ? d_->acceptAll : 0;
}

void Window::SetProperty(int property, int value) {
    if (property == Property::AcceptAll) {
        d_->acceptAll = value;
    }
}

int Window::LastControl() const {
    // Identifiers run from 1 without gaps, so the count is also the highest one, and it rises with
    // each CreateRegion.
    return static_cast<int>(d_->controls.size());
}

bool Window::HasControl(int control) const {
    return d_->State(control) != nullptr;
}

QWidget* Window::Control(int control) const {
    const ControlState* state = d_->State(control);
    return state != nullptr ? state->widget : nullptr;
}

ControlKind Window::Kind(int control) const {
    const ControlState* state = d_->State(control);
    // An unknown control also answers Region, so HasControl is needed to tell the two apart.
    return state != nullptr ? state->kind : ControlKind::Region;
}

// The first control of that name wins. 0 means none, as no control has that number.
int Window::ControlByName(const QString& name) const {
    for (std::size_t i = 0; i < d_->controls.size(); ++i) {
        if (d_->controls[i].widget->objectName() == name) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// For an entry this is the text on show, which may be typed but not yet committed. An unknown
// control gives an empty text, since qobject_cast passes null through.
QString Window::Text(int control) const {
    QWidget* widget = Control(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        return entry->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

void Window::SetText(int control, const QString& text) {
    QWidget* widget = Control(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        // Changes only what is shown: the bound value stays as it was, and setText clears the
        // modified mark, so CommitEntry will not read this text.
        entry->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else {
        // Leaves for an unknown control too, which keeps FitNatural from being called without one.
        return;
    }
    d_->FitNatural(control);
}

std::uint32_t Window::TextColor(int control) const {
    const ControlState* state = d_->State(control);
    // NoColor means either that no colour was set or that there is no such control.
    return state != nullptr ? state->textColor : NoColor;
}

void Window::SetTextColor(int control, std::uint32_t color) {
    if (ControlState* state = d_->State(control)) {
        // Kept even while a warning or the focus covers it, and seen once that ends. NoColor
        // brings back the default.
        state->textColor = color;
        d_->ApplyColors(control);
    }
}

std::uint32_t Window::Background(int control) const {
    const ControlState* state = d_->State(control);
    return state != nullptr ? state->background : NoColor;
}

void Window::SetBackground(int control, std::uint32_t color) {
    if (ControlState* state = d_->State(control)) {
        state->background = color;
        d_->ApplyColors(control);
    }
}

int Window::FontWeight(int control) const {
    d_->Settle(control);
    QWidget* widget = Control(control);
    return widget != nullptr ? static_cast<int>(widget->font().weight()) : 0;
}

bool Window::FontUnderline(int control) const {
    d_->Settle(control);
    QWidget* widget = Control(control);
    return widget != nullptr && widget->font().underline();
}

void Window::SetFontStyle(int control, int weight, bool underline) {
    d_->Settle(control);
    if (QWidget* widget = Control(control)) {
        QFont font = widget->font();
        font.setWeight(static_cast<QFont::Weight>(weight));
        font.setUnderline(underline);
        widget->setFont(font);
        d_->FitNatural(control);
    }
}

QRect Window::Position(int control) const {
    d_->Settle(control);
    QWidget* widget = Control(control);
    return widget != nullptr ? widget->geometry() : QRect();
}

void Window::SetPosition(int control, const QRect& rect) {
    if (QWidget* widget = Control(control)) {
        // Pixels within the parent. A later SetText or SetFontStyle sizes a defined control by its
        // definition again, so only the corner set here lasts.
        widget->setGeometry(rect);
    }
}

bool Window::Disabled(int control) const {
    QWidget* widget = Control(control);
    return widget != nullptr && !widget->isEnabled();
}

void Window::SetDisabled(int control, bool disabled) {
    if (QWidget* widget = Control(control)) {
        widget->setEnabled(!disabled);
    }
}

bool Window::Hidden(int control) const {
    QWidget* widget = Control(control);
    // The control's own setting: one that was not hidden answers false even while the window is
    // not yet open.
    return widget != nullptr && widget->isHidden();
}

void Window::SetHidden(int control, bool hidden) {
    if (QWidget* widget = Control(control)) {
        widget->setHidden(hidden);
    }
}

void Window::SetPointer(int control, Qt::CursorShape shape) {
    if (QWidget* widget = Control(control)) {
        widget->setCursor(QCursor(shape));
    }
}

int Window::CreateRegion(int over) {
    const int id = LastControl() + 1;
    auto* region = new RegionControl(d_->top.get());
    QObject::connect(region, &RegionControl::reported, region,
                     [this, id](int ev) { d_->Deliver(ev, id); });
    region->setObjectName(QStringLiteral("?Region%1").arg(id));
    // The link it lies over is what assistive technology reads and presses.
    HideFromAssistiveTechnology(region);
    if (HasControl(over)) {
        region->setGeometry(Position(over));
    }
    region->raise();
    region->show();
    ControlState state;
    state.kind = ControlKind::Region;
    state.widget = region;
    d_->controls.push_back(state);
    return id;
}

std::optional<QPoint> Window::PointerPosition() const {
    if (!d_->top->PointerInside()) {
        return std::nullopt;
    }
    return d_->top->LastPointer();
}

QWidget* Window::Handle() const {
    // The window keeps ownership; the pointer is good only as long as the Window lives.
    return d_->top.get();
}

const DialogUnits& Window::Units() const {
    return d_->units;
}

} // namespace toolkit

#include "platform/toolkit/WindowPrivate.h"

#include "decimal/Decimal.h"
#include "platform/toolkit/BoxControl.h"
#include "platform/toolkit/ButtonControl.h"
#include "platform/toolkit/EntryControl.h"
#include "platform/toolkit/Fonts.h"
#include "platform/toolkit/GroupControl.h"
#include "platform/toolkit/ImageControl.h"
#include "platform/toolkit/LineControl.h"
#include "platform/toolkit/Pictures.h"
#include "platform/toolkit/Text1252.h"
#include "platform/toolkit/WindowAccessible.h"

#include <QLabel>

namespace toolkit {

namespace {

// The vertical centre is kept for all three values, since entries show a single line. Left leaves
// the switch and shares the final return.
Qt::Alignment ToAlignment(Justify justify) {
    switch (justify) {
    case Justify::Center:
        return Qt::AlignCenter;
    case Justify::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Justify::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Lines, boxes, groups and pictures only draw; a text without words has nothing to say.
bool Speaks(const ControlDef& control) {
    switch (control.kind) {
    case ControlKind::Text:
    case ControlKind::Prompt:
        return !control.text.empty();
    case ControlKind::Entry:
    case ControlKind::Button:
        return true;
    default:
        return false;
    }
}

// A line may run left or up; it has no content, so a size left out is 0.
QWidget* NewLine(QWidget* parent, const DialogUnits& units, const ControlDef& control) {
    const int w = control.w == Natural ? 0 : control.w;
    const int h = control.h == Natural ? 0 : control.h;
    // Both ends are converted as positions, not as a start and a length, so two lines that meet at
    // one dialog unit meet at the same pixel. With x 10 and w -4 the line runs from unit 10 back
    // to unit 6.
    const QPoint from(units.ToPixelsX(control.x), units.ToPixelsY(control.y));
    const QPoint to(units.ToPixelsX(control.x + w), units.ToPixelsY(control.y + h));
    return new LineControl(parent, from, to, ToQColor(control.color), control.lineWidth);
}

// Texts, fields and buttons stand at their place in their natural size and their colours.
bool TakesNaturalSize(ControlKind kind) {
    return kind == ControlKind::Text || kind == ControlKind::Prompt || kind == ControlKind::Entry ||
           kind == ControlKind::Button;
}

} // namespace

// The units are measured from windowFont, so the font has to be initialised first. C++ initialises
// members in the order in which the class declares them, whatever the order here, so windowFont
// must stay declared before units.
Window::Private::Private(const WindowDef& definition, std::span<Decimal* const> bindings)
    : def(definition), windowFont(ResolveFont({}, definition.font)), units(windowFont) {
    Build(bindings);
}

void Window::Private::Build(std::span<Decimal* const> bindings) {
    top = std::make_unique<WindowWidget>();
    ConnectWindow();
    top->setObjectName(FromWindows1252(def.label));
    top->setWindowTitle(FromWindows1252(def.title));
    if (!def.icon.empty()) {
        top->setWindowIcon(LoadIcon(def.icon));
    }
    top->setFont(windowFont);
    // The whole palette, so that every control, those without colours of their own too,
    // draws in the window's colours.
    top->setPalette(WindowPalette(def.background));
    top->setAutoFillBackground(true);
    // The layout is fixed in dialog units and does not follow a change of size.
    top->setFixedSize(units.ToPixelsX(def.w), units.ToPixelsY(def.h));
    InstallWindowAccessibility();
    ConnectTimers();

    std::size_t binding = 0;
    controls.reserve(def.controls.size() + 4);
    for (const ControlDef& control : def.controls) {
        Decimal* value = nullptr;
        if (control.kind == ControlKind::Entry && binding < bindings.size()) {
            value = bindings[binding++];
        }
        BuildControl(control, value);
    }
    SetTabOrder();
    // Last, so that it lies above every control and never takes a place in the Tab order.
    announcer = new Announcer(top.get());
}

void Window::Private::ConnectWindow() {
    WindowWidget* widget = top.get();
    QObject::connect(widget, &WindowWidget::closeRequested, widget,
                     [this] { top->PostToolkitEvent(Events::CloseWindow, WindowId); });
    QObject::connect(widget, &WindowWidget::resized, widget, [this] {
        if (queue.Opened()) {
            Deliver(Events::Sized, WindowId);
        }
    });
    QObject::connect(widget, &WindowWidget::activationChanged, widget, [this](bool active) {
        if (queue.Opened()) {
            Deliver(active ? Events::GainFocus : Events::LoseFocus, WindowId);
        }
    });
    QObject::connect(widget, &WindowWidget::posted, widget,
                     [this](int ev, int control) { Deliver(ev, control); });
    QObject::connect(widget, &WindowWidget::aboutToPaint, widget, [this] { FirstFrame(); });
}

void Window::Private::ConnectTimers() {
    flashTimer.setSingleShot(true);
    QObject::connect(&flashTimer, &QTimer::timeout, top.get(), [this] { EndFlash(); });
    // The ticks are for checks of the pointer, so they come only while it is in the window,
    // and once more after it left: a leave that went unreported is still caught.
    QObject::connect(top.get(), &WindowWidget::pointerCrossed, top.get(), [this](bool inside) {
        if (inside) {
            StartTimer();
        }
    });
    QObject::connect(&timer, &QTimer::timeout, top.get(), [this] {
        if (!top->PointerInside()) {
            timer.stop();
        }
        // While a tick is still waiting a slow handler gets no backlog.
        if (!queue.Waiting(Events::Timer)) {
            Deliver(Events::Timer, WindowId);
        }
    });
}

void Window::Private::BuildControl(const ControlDef& control, Decimal* value) {
    // Taken before the state is added: with two controls present the new one gets 3. The
    // connections made below capture this number, so states must never be reordered or removed
    // from the middle.
    const int id = static_cast<int>(controls.size()) + 1;
    controls.push_back(ControlState{});
    // This reference holds only until `controls` grows again, so nothing called from here with
    // `state` may add another control.
    ControlState& state = controls.back();
    state.def = &control;
    state.kind = control.kind;
    state.value = value;

    // For the kinds that take their natural size only the top left corner of this is used, as the
    // width or height may be Natural (-1). Lines and images work out their own geometry from the
    // definition.
    const QRect box = units.ToPixels(control.x, control.y, control.w, control.h);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Text:
    case ControlKind::Prompt:
        widget = BuildLabel(control, state);
        break;
    case ControlKind::Entry:
        widget = BuildEntry(control, state, id);
        break;
    case ControlKind::Button:
        widget = BuildButton(control, state, id);
        break;
    case ControlKind::Line:
        widget = NewLine(top.get(), units, control);
        // A line keeps its single colour as the text colour, while a box keeps its fill as the
        // background; the box's border colour goes to the widget alone.
        state.textColor = control.color;
        break;
    case ControlKind::Box:
        widget = new BoxControl(top.get(), ToQColor(control.borderColor), control.lineWidth,
                                ToQColor(control.color));
        widget->setGeometry(box);
        state.background = control.color;
        break;
    case ControlKind::Group:
        widget = new GroupControl(top.get());
        widget->setGeometry(box);
        break;
    case ControlKind::Image:
        widget = BuildImage(control);
        break;
    case ControlKind::Region:
        break;
    }
    // Every state must have a widget, because SetTabOrder and the steps below use it without a
    // null test.
    if (widget == nullptr) {
        widget = new QWidget(top.get());
    }
    widget->setObjectName(FromWindows1252(control.name));
    // Has to come before FitNatural and ApplyColors, which are given only the identifier.
    state.widget = widget;
    if (!Speaks(control)) {
        HideFromAssistiveTechnology(widget);
    }
    if (TakesNaturalSize(control.kind)) {
        widget->move(box.topLeft());
        FitNatural(id);
        ApplyColors(id);
    }
    // Later declarations paint over earlier ones: Qt stacks later siblings on top.
    widget->raise();
}

QWidget* Window::Private::BuildLabel(const ControlDef& control, ControlState& state) {
    auto* label = new QLabel(top.get());
    label->setTextFormat(Qt::PlainText);
    label->setText(FromWindows1252(control.text));
    label->setFont(ResolveFont(control.font, def.font));
    label->setFocusPolicy(Qt::NoFocus);
    // Only a text with both sizes given is a block that wraps from the top. If either is left out,
    // QLabel's defaults stay: no word wrap, and centred vertically.
    if (control.w != Natural && control.h != Natural) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    state.textColor = ResolveColor(control.font, def.font);
    // Without a colour of its own a label shows the window's background, unless it is
    // transparent and lets whatever lies under it show between its letters.
    state.background = control.color != NoColor ? control.color
                       : control.transparent    ? NoColor
                                                : def.background;
    return label;
}

QWidget* Window::Private::BuildEntry(const ControlDef& control, ControlState& state, int id) {
    auto* entry = new EntryControl(top.get());
    // A finished window, or one being taken down, neither restyles nor stores anything.
    const auto focusChanged = [this, id](bool focused) {
        if (queue.Finished()) {
            return;
        }
        State(id)->focused = focused;
        ApplyColors(id);
    };
    QObject::connect(entry, &EntryControl::focusGained, entry,
                     [focusChanged](Qt::FocusReason) { focusChanged(true); });
    QObject::connect(entry, &EntryControl::focusLost, entry,
                     [focusChanged] { focusChanged(false); });
    QObject::connect(entry, &EntryControl::acceptRequested, entry, [this, id] {
        if (!queue.Finished()) {
            CommitEntry(id);
        }
    });
    QObject::connect(entry, &EntryControl::refused, entry, [this, id] { WarnRefused(id); });
    QObject::connect(entry, &QLineEdit::textEdited, entry, [this, id] {
        if (!queue.Finished()) {
            Mark(id, {});
        }
    });
    QObject::connect(entry, &EntryControl::textBrought, entry,
                     [this, id, entry](const QString& text) {
                         if (!queue.Finished() && CommitText(id, text) && entry->hasFocus()) {
                             entry->selectAll();
                         }
                     });
    state.pendingFont = ResolveFont(control.font, def.font);
    entry->setAlignment(ToAlignment(control.justify));
    entry->setReadOnly(control.readOnly);
    entry->setFocusPolicy(control.skip ? Qt::ClickFocus : Qt::StrongFocus);
    entry->setToolTip(FromWindows1252(control.tooltip));
    entry->setAccessibleName(FromWindows1252(control.accessibleName));
    entry->setTextMargins(0, 0, 0, 0);
    state.picture = numbers::NumericPicture::Parse(control.picture);
    state.textColor = ResolveColor(control.font, def.font);
    state.background = control.color;
    return entry;
}

QWidget* Window::Private::BuildButton(const ControlDef& control, ControlState& state, int id) {
    auto* button = new ButtonControl(top.get());
    button->setText(FromWindows1252(control.text));
    button->setFont(ResolveFont(control.font, def.font));
    if (!control.image.empty()) {
        button->setIcon(LoadIcon(control.image));
        button->setIconSize(QSize(16, 16));
    }
    button->setToolTip(FromWindows1252(control.tooltip));
    button->setStatusTip(FromWindows1252(control.statusMessage));
    button->setFocusPolicy(control.skip ? Qt::ClickFocus : Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, top.get(), [this, id] {
        // A field that still holds typed text (the button was pressed without the focus
        // leaving it) is accepted first. A refusal does not swallow the press: the handler
        // answers it, knowing which fields hold refused text.
        CommitAllEntries();
        Deliver(Events::Accepted, id);
    });
    state.textColor = ResolveColor(control.font, def.font);
    state.background = control.color;
    return button;
}

QWidget* Window::Private::BuildImage(const ControlDef& control) {
    // The loader below captures this view, not the characters, so the name's text must remain
    // valid for as long as the image may call it.
    const std::string_view name = control.image;
    auto* image = new ImageControl(top.get(), LoadPicture(name),
                                   [name] { return LoadSharpPicture(name, 2); });
    // A height left out is passed as 0. The size is worked out from the height first; a width in
    // the definition then replaces the width alone and leaves that height as it is.
    const int height = control.h == Natural ? 0 : units.ToPixelsY(control.h);
    QSize size = image->SizeForHeight(height);
    if (control.w != Natural) {
        size.setWidth(units.ToPixelsX(control.w));
    }
    image->setGeometry(QRect(QPoint(units.ToPixelsX(control.x), units.ToPixelsY(control.y)), size));
    return image;
}

// Links each control that Tab can reach to the one before it, going forward so that every pair
// extends the chain already made. With a prompt, an entry, a skipped entry and a button, the one
// link made is from control 2 to control 4, because `previous` stays unchanged over the controls
// passed by.
void Window::Private::SetTabOrder() {
    QWidget* previous = nullptr;
    for (const ControlState& state : controls) {
        if ((state.widget->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, state.widget);
        }
        previous = state.widget;
    }
}

} // namespace toolkit

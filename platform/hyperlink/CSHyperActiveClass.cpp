/*
 * Keeps a list of links, each pairing a text control with a region laid over it, and turns that
 * region's pointer events and clicks into restyling and opening. AddString builds a link and
 * connects it to its widget; TakeEvent then finds the link of the current event, updates its hover
 * flag and lets SetControlProperties draw the result. A click passes through Open and Run to the
 * desktop shell, and failures come back to HandleError. The hover flag is the state shared by
 * drawing and the pointer check, which also decides whether the window timer runs.
 */
#include "platform/hyperlink/CSHyperActiveClass.h"

#include "platform/hyperlink/DesktopShell.h"
#include "platform/hyperlink/HotAreaFollower.h"
#include "platform/hyperlink/LinkAccessible.h"
#include "platform/hyperlink/ShellMessages.h"
#include "platform/hyperlink/ShellResult.h"
#include "platform/toolkit/Alerts.h"
#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/WindowDefinition.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace {

constexpr std::int32_t Purple = 0x800080;

// Removes spaces only, so tabs and line breaks stay: "a.org  " goes from 7 characters to 5, and a
// text of nothing but spaces becomes empty.
QString WithoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    text.truncate(end);
    return text;
}

// Drops the underline bit: 0x2190 gives 0x0190, which is 400. A style of just Underline, 0x2000,
// leaves 0 and falls back to the regular weight.
int WeightOf(std::int32_t style) {
    const int weight = style & CSHyperActiveClass::WeightMask;
    return weight != 0 ? weight : toolkit::Regular;
}

} // namespace

CSHyperActiveClass::CSHyperActiveClass(toolkit::Window& window)
    : window_(window), shell_(std::make_unique<shell::DesktopShell>()) {}

// The registered press actions capture this component, so they must be withdrawn before it goes.
// The window is still used here to find the widgets.
CSHyperActiveClass::~CSHyperActiveClass() {
    for (const auto& link : links_) {
        shell::UnregisterAccessibleLink(window_.Control(link->control));
    }
}

void CSHyperActiveClass::Init(std::int32_t UseHandCursor, std::uint8_t pOptions) {
    pointerCheckEvent_ = UseHandCursor;
    options_ = pOptions;
    initialized_ = true;
    // Comes after the event is stored, because WatchPointer compares against it.
    WatchPointer(false);
}

void CSHyperActiveClass::AddString(std::int32_t HyperControl, std::optional<QString> HyperURL,
                                   std::optional<std::int32_t> NormalColor,
                                   std::optional<std::int32_t> BrightColor,
                                   std::optional<std::int32_t> NormalStyle,
                                   std::optional<std::int32_t> BrightStyle,
                                   std::optional<QString> /*Reserved*/) {
    if (!initialized_ || Find(HyperControl) != nullptr || !window_.HasControl(HyperControl)) {
        return;
    }
    const toolkit::ControlKind kind = window_.Kind(HyperControl);
    if (kind != toolkit::ControlKind::Text && kind != toolkit::ControlKind::Prompt) {
        return;
    }
    auto link = std::make_unique<Link>();
    link->control = HyperControl;
    // An omitted address copies the control's text as it is now. An address given as an empty text
    // stays empty, and Address then reads the control's text at each click.
    link->url = HyperURL.value_or(window_.Text(HyperControl));
    link->normalColor =
        NormalColor ? static_cast<std::uint32_t>(*NormalColor) : window_.TextColor(HyperControl);
    link->brightColor = static_cast<std::uint32_t>(BrightColor.value_or(Purple));
    // A control of weight 400 (0x0190) gets 0x2190. This must be set before the hover style, which
    // defaults to it.
    link->normalStyle = NormalStyle.value_or(window_.FontWeight(HyperControl) | Underline);
    link->brightStyle = BrightStyle.value_or(link->normalStyle);
    // The hot area takes the next free identifier, after every control of the definition.
    link->area = window_.CreateRegion(HyperControl);
    // The link has to be in the list before the calls below, since SetControlProperties looks it
    // up by control. The list holds pointers, so the link itself does not move when the list
    // grows.
    links_.push_back(std::move(link));

    const Link& added = *links_.back();
    SetControlProperties(added.control);
    PlaceHotArea(added);
    if (QWidget* widget = window_.Control(added.control)) {
        const std::int32_t control = added.control;
        auto follower = std::make_unique<shell::HotAreaFollower>(widget);
        // The follower is also the context object, so the connection ends with the link that owns
        // it. The control number is captured rather than the link, which is looked up afresh on
        // each change.
        QObject::connect(follower.get(), &shell::HotAreaFollower::changed, follower.get(),
                         [this, control] {
                             if (const Link* followed = Find(control)) {
                                 PlaceHotArea(*followed);
                             }
                         });
        links_.back()->follower = std::move(follower);
        // Pressed by assistive technology, the link is clicked: the same event of its hot
        // area, through the window's handler.
        const int area = added.area;
        shell::RegisterAccessibleLink(
            widget, [this, area] { window_.Post(toolkit::Events::Accepted, area); });
    }
}

void CSHyperActiveClass::Refresh(std::int32_t HyperControl) {
    for (const auto& link : links_) {
        if (HyperControl == 0 || link->control == HyperControl) {
            SetControlProperties(link->control);
            PlaceHotArea(*link);
        }
    }
}

void CSHyperActiveClass::ChangeURL(std::int32_t HyperControl, const QString& URLLink) {
    Link* link = Find(HyperControl);
    // "a.org" and "a.org  " count as the same address and the held one stays. A new one is stored
    // with its blanks; Address strips them on use.
    if (link == nullptr || WithoutTrailingBlanks(link->url) == WithoutTrailingBlanks(URLLink)) {
        return;
    }
    link->url = URLLink;
    Refresh(HyperControl);
}

void CSHyperActiveClass::TakeEvent() {
    const int event = window_.Event();
    if (Link* link = OfEvent()) {
        switch (event) {
        case toolkit::Events::MouseIn:
        // A move counts as an entry, so a missed MouseIn is made good by the next move. The hover
        // test keeps further moves from restyling the control each time.
        case toolkit::Events::MouseMove:
            if (!link->hover) {
                link->hover = true;
                SetControlProperties(link->control);
            }
            WatchPointer(true);
            break;
        // The timer is left running here; the next pointer check finds no link in hover and pauses
        // it.
        case toolkit::Events::MouseOut:
            link->hover = false;
            SetControlProperties(link->control);
            break;
        case toolkit::Events::Accepted:
            // While AcceptAll is set, an accepted event is not taken as a click and opens nothing.
            if (window_.GetProperty(toolkit::Property::AcceptAll) == 0) {
                Open(*link);
            }
            break;
        default:
            break;
        }
    }
    // Outside the link branch because an event of the window itself belongs to no link. All hot
    // areas are laid again.
    if (event == toolkit::Events::Sized) {
        Refresh(0);
    }
    TakeListEvent();
}

void CSHyperActiveClass::TakeListEvent() {
    if (pointerCheckEvent_ == 0 || window_.Event() != pointerCheckEvent_) {
        return;
    }
    // Where the window last saw the pointer; none once it has left the window.
    const std::optional<QPoint> pointer = window_.PointerPosition();
    bool stillOver = false;
    for (const auto& link : links_) {
        if (!link->hover) {
            continue;
        }
        // All four edges count as inside: x from left to left + width, y likewise.
        const QRect area = window_.Position(link->area);
        // With left 10 and width 80, x from 10 to 90 is inside. QRect::right() would give 89,
        // hence the sum.
        const bool inside =
            pointer && pointer->x() >= area.left() && pointer->x() <= area.left() + area.width() &&
            pointer->y() >= area.top() && pointer->y() <= area.top() + area.height();
        if (inside) {
            stillOver = true;
        } else {
            // The flag is not cleared here: the posted event reaches the MouseOut case of
            // TakeEvent, which clears it and restores the normal look.
            window_.Post(toolkit::Events::MouseOut, link->area);
        }
    }
    WatchPointer(stillOver);
}

void CSHyperActiveClass::Run(std::optional<std::int32_t> HyperControl, std::int32_t LimitURL) {
    const Link* link = HyperControl ? Find(*HyperControl) : OfEvent();
    if (link == nullptr) {
        return;
    }
    QString address = Address(*link);
    if (address.isEmpty()) {
        return;
    }
    if (address.contains(QLatin1Char('@'))) {
        // An address that already carries the prefix, in any letter case, does not get a second
        // one.
        if (!address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            address.prepend(QLatin1String("mailto:"));
        }
        // The cut comes after the prefix, so "mailto:" uses 7 of the characters: a limit of 20
        // leaves 13 for the rest. Any negative limit means MailLimit.
        const int limit = LimitURL < 0 ? MailLimit : LimitURL;
        if (limit > 0) {
            address.truncate(limit);
        }
    }
    // A failure known at once is the return value; one that shows only after the opener has
    // started comes through the callback, within the answer time. Both end in HandleError.
    const int result = shell_->Open(
        address, [this](int failure, const QString& file) { HandleError(failure, file); });
    if (!shell::Succeeded(result)) {
        HandleError(result, address);
    }
}

QString CSHyperActiveClass::GetListURL(std::int32_t /*HyperControl*/, const QString& HyperURL,
                                       std::optional<QString> /*FirstEmailName*/,
                                       std::optional<QString> /*LastEmailName*/) {
    return HyperURL;
}

// Draws from the hover flag without changing it, so callers set the flag first. A control that is
// not a link is left alone.
void CSHyperActiveClass::SetControlProperties(std::int32_t HyperControl) {
    const Link* link = Find(HyperControl);
    if (link == nullptr) {
        return;
    }
    const std::int32_t style = link->hover ? link->brightStyle : link->normalStyle;
    window_.SetTextColor(link->control, link->hover ? link->brightColor : link->normalColor);
    window_.SetFontStyle(link->control, WeightOf(style), (style & Underline) != 0);
}

void CSHyperActiveClass::HandleError(int result, const QString& file) {
    toolkit::Message(shell::ErrorCaption(result), shell::ErrorText(result, file),
                     toolkit::MessageIcon::Information, window_.Handle());
}

int CSHyperActiveClass::HotArea(std::int32_t HyperControl) const {
    const Link* link = Find(HyperControl);
    return link != nullptr ? link->area : 0;
}

bool CSHyperActiveClass::Hover(std::int32_t HyperControl) const {
    const Link* link = Find(HyperControl);
    return link != nullptr && link->hover;
}

// Answers the address as held, blanks included, without falling back to the control's text. It is
// empty both for a cleared address and for a control that is not a link.
QString CSHyperActiveClass::URL(std::int32_t HyperControl) const {
    const Link* link = Find(HyperControl);
    return link != nullptr ? link->url : QString();
}

int CSHyperActiveClass::OpenersRunning() const {
    return shell_->Running();
}

// Applies to later clicks; an opener already started keeps the time it was given.
void CSHyperActiveClass::SetOpenerAnswerTime(std::chrono::milliseconds time) {
    shell_->SetAnswerTime(time);
}

// The list owns its links, so even a const list hands out links that can change.
CSHyperActiveClass::Link* CSHyperActiveClass::Find(std::int32_t control) const {
    // AddString refuses a control that is already registered, so at most one link matches.
    for (const auto& link : links_) {
        if (link->control == control) {
            return link.get();
        }
    }
    return nullptr;
}

CSHyperActiveClass::Link* CSHyperActiveClass::OfEvent() {
    const int field = window_.Field();
    if (field == toolkit::WindowId) {
        return nullptr;
    }
    for (const auto& link : links_) {
        // The control counts as well as its hot area, so an event that arrives at the text control
        // itself finds the same link.
        if (link->area == field || link->control == field) {
            return link.get();
        }
    }
    return nullptr;
}

QString CSHyperActiveClass::Address(const Link& link) const {
    // Emptiness is tested before the blanks are stripped: an address of spaces alone does not fall
    // back to the control's text and comes out empty, so nothing is opened.
    return WithoutTrailingBlanks(link.url.isEmpty() ? window_.Text(link.control) : link.url);
}

// Copies the control's present state onto the region, so it has to run again after any change: the
// follower and Refresh see to that. A new HandCursorToUse also shows from the next call on.
void CSHyperActiveClass::PlaceHotArea(const Link& link) {
    window_.SetPosition(link.area, window_.Position(link.control));
    window_.SetDisabled(link.area, window_.Disabled(link.control));
    window_.SetHidden(link.area, window_.Hidden(link.control));
    window_.SetPointer(link.area,
                       HandCursorToUse.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void CSHyperActiveClass::WatchPointer(bool watch) {
    // The timer is touched only when it is the source of the check; with any other event, or 0,
    // this does nothing.
    if (pointerCheckEvent_ == toolkit::Events::Timer) {
        window_.PauseTimer(!watch);
    }
}

void CSHyperActiveClass::Open(const Link& link) {
    // Tested here as well as in Run, so that a derived Run is not called by a click on a link
    // without an address.
    if (Address(link).isEmpty()) {
        return;
    }
    // A derived class may change how the link is run; the limit is the caller's default.
    Run(link.control, 0);
}

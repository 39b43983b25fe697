#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace shell {
class DesktopShell;
class HotAreaFollower;
} // namespace shell
namespace toolkit {
class Window;
}

// An argument left out: the component takes the value from the control.
inline constexpr std::nullopt_t Omitted = std::nullopt;

// Makes text controls of a window behave as hyperlinks: drawn in their own colour and
// style, in the hover colour and style while the pointer is over them, and opened through
// the desktop shell when clicked.
//
// Flow: Init, then AddString for each link, then Refresh. The window's handler hands every
// event to TakeEvent before anything else sees it. For each link an invisible hot area (a
// region control of the window) lies over the text and follows its position, size,
// disabled and hidden states; its pointer events and clicks are the link's. On the
// pointer-check event named at Init (the window timer) a link in hover whose hot area no
// longer has the pointer (as the window last saw it) gets a pointer-left event posted, for
// a leave the toolkit missed. When that event is the window timer, the timer is paused
// while no link is in hover: a pointer coming over a link starts it, and the first tick that
// leaves no link in hover pauses it, so the process sleeps wherever else the pointer rests.
// To assistive technology each link is a link named by its text, whose press action is a
// click on its hot area (LinkAccessible.h).
//
// Styles are a font weight (0x0190 = 400, regular) plus Underline. Colours are 0xRRGGBB.
// A failure of the shell is shown in a message box with the shell's result code; the link
// goes on working.
class CSHyperActiveClass {
public:
    static constexpr std::int32_t Underline = 0x2000;
    static constexpr std::int32_t WeightMask = 0x0FFF;

    // The window must outlive the component.
    explicit CSHyperActiveClass(toolkit::Window& window);
    virtual ~CSHyperActiveClass();
    CSHyperActiveClass(const CSHyperActiveClass&) = delete;
    CSHyperActiveClass& operator=(const CSHyperActiveClass&) = delete;

    // `UseHandCursor` is the event on which the pointer is checked (0: never); the window
    // timer's event (Events::Timer) pauses the timer until a link is in hover. No option of
    // `pOptions` is defined; it is kept. Looks nothing up: the opener is found on a click.
    virtual void Init(std::int32_t UseHandCursor, std::uint8_t pOptions);
    // Registers the text control `HyperControl` as a link (ignored before Init, for a
    // control that is not a text or prompt, or one already registered). Omitted: the
    // address is the control's text, the normal colour its text colour, the hover colour
    // purple (0x800080), the normal style the control's weight underlined, the hover style
    // the normal style. `Reserved` is not used.
    virtual void AddString(std::int32_t HyperControl, std::optional<QString> HyperURL,
                           std::optional<std::int32_t> NormalColor,
                           std::optional<std::int32_t> BrightColor,
                           std::optional<std::int32_t> NormalStyle,
                           std::optional<std::int32_t> BrightStyle,
                           std::optional<QString> Reserved);
    // Redraws the link of `HyperControl` (0: every link) for its hover state and lays its
    // hot area over it again.
    virtual void Refresh(std::int32_t HyperControl);
    // Takes `URLLink` as the address when it differs from the one held (trailing blanks
    // aside); an empty text clears it, and a click then opens what the control shows.
    virtual void ChangeURL(std::int32_t HyperControl, const QString& URLLink);
    virtual void TakeEvent();
    // The pointer check; acts only on the event named at Init.
    virtual void TakeListEvent();
    // Opens the address of the link of `HyperControl` (omitted: the link of the current
    // event). An address with "@" is an e-mail address: "mailto:" goes before it, and it is
    // cut to `LimitURL` characters (-1: MailLimit; 0: no limit). Any other address goes to
    // the shell whole.
    virtual void Run(std::optional<std::int32_t> HyperControl, std::int32_t LimitURL);
    // The address of a cell of a list control. This component registers text controls
    // only and never asks; the base answers `HyperURL`.
    virtual QString GetListURL(std::int32_t HyperControl, const QString& HyperURL,
                               std::optional<QString> FirstEmailName,
                               std::optional<QString> LastEmailName);
    // Shows the link of `HyperControl` in the colour and style of its hover state.
    virtual void SetControlProperties(std::int32_t HyperControl);
    // Tells the user that the shell refused `file` with `result`.
    virtual void HandleError(int result, const QString& file);

    // The pointer over a hot area: empty for the toolkit's ordinary pointer; any other text
    // names a cursor, and since the component carries no cursor of its own, every name
    // shows the hand.
    QString HandCursorToUse;

    static constexpr int MailLimit = 2048;

    // What the component holds, for the window and for tests.
    bool Initialized() const { return initialized_; }
    int HotArea(std::int32_t HyperControl) const; // 0 when not a link
    bool Hover(std::int32_t HyperControl) const;
    QString URL(std::int32_t HyperControl) const;
    // xdg-open processes started by clicks that have not exited yet.
    int OpenersRunning() const;
    // How long after a click a failing opener is still reported (DesktopShell::AnswerTime).
    void SetOpenerAnswerTime(std::chrono::milliseconds time);

protected:
    toolkit::Window& GetWindow() const { return window_; }

private:
    struct Link {
        std::int32_t control = 0;
        int area = 0;
        QString url;
        std::uint32_t normalColor = 0;
        std::uint32_t brightColor = 0;
        std::int32_t normalStyle = 0;
        std::int32_t brightStyle = 0;
        bool hover = false;
        std::unique_ptr<shell::HotAreaFollower> follower;
    };

    Link* Find(std::int32_t control) const;
    Link* OfEvent();
    QString Address(const Link& link) const;
    void PlaceHotArea(const Link& link);
    void WatchPointer(bool watch);
    void Open(const Link& link);

    toolkit::Window& window_;
    std::unique_ptr<shell::DesktopShell> shell_;
    std::vector<std::unique_ptr<Link>> links_;
    std::int32_t pointerCheckEvent_ = 0;
    std::uint8_t options_ = 0;
    bool initialized_ = false;
};

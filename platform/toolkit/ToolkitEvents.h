#pragma once

#include <cstdint>

// The toolkit's numbers: event codes handed to a window's handler, the level codes the
// handler answers with, response codes and window properties.
namespace toolkit {

namespace Events {
inline constexpr int Accepted = 1;      // a control's input was accepted or a button pressed
inline constexpr int NewSelection = 2;  // a selection inside a control changed
inline constexpr int CloseWindow = 513; // the closing event a window manager posts
inline constexpr int CloseDown = 514;   // the application is shutting down
inline constexpr int OpenWindow = 515;
inline constexpr int LoseFocus = 517;
inline constexpr int GainFocus = 518;
inline constexpr int Timer = 523;
inline constexpr int Sized = 561;
inline constexpr int MouseIn = 576;   // the pointer entered a region
inline constexpr int MouseMove = 577; // the pointer moved inside a region
inline constexpr int MouseOut = 578;  // the pointer left a region
} // namespace Events

// What a handler answers for an event. The numbers are the toolkit's.
enum class Level : std::uint8_t {
    Benign = 0, // the toolkit's default handling goes ahead
    Fatal = 3,  // the window's event loop ends
    Notify = 5, // the default handling of this event is skipped
};

// How a window ended. The numbers are the toolkit's.
enum class Response : std::uint8_t {
    None = 0, // no button has set one yet
    Completed = 1,
    Cancelled = 2,
};

namespace Property {
// Non-zero while the toolkit re-accepts every field in turn.
inline constexpr int AcceptAll = 31898;
} // namespace Property

// The window itself where an operation takes a control identifier.
inline constexpr int WindowId = 0;

} // namespace toolkit

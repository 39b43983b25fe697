#pragma once

#include <optional>
#include <string>

// Whether the program can have a window at all. The toolkit ends the process with an abort
// when it cannot reach its display, so the program asks first. Only the X11 display that
// the toolkit would use is tried: any other platform the environment chooses is left to
// the toolkit. Returns why no window can open ("cannot open display \":7\""), or nothing.
std::optional<std::string> DisplayProblem();

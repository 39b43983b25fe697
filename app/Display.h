#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether the program can have a window at all. The toolkit ends the process with an abort
// when it cannot reach its display, so the program asks first. Only the X11 display that
// the toolkit would use is tried: any other platform the environment chooses is left to
// the toolkit. `platform` and `display` are the values of the toolkit's -platform and -display
// options, which win over the environment as they do in the toolkit; empty when not given.
// Returns why no window can open ("cannot open display \":7\""), or nothing.
std::optional<std::string> DisplayProblem(std::string_view platform = {},
                                          std::string_view display = {});

#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

// The program's own arguments, read before the toolkit starts, so that asking for the usage
// or the version never opens a window:
//   no argument   run the calculator; nothing is written and the result is empty
//   --help        the usage on `out`, exit status 0
//   --version     "Zentavo <version>" on `out`, exit status 0
//   anything else one line on `err`, exit status 2; so is a second argument of any kind
// The toolkit is never shown the command line, so its own options (-platform, -style, ...)
// are unknown arguments like any other and cannot change the window.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, std::string_view version,
                                   std::ostream& out, std::ostream& err);

#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line, read before the toolkit starts, so that asking for the usage or the
// version never opens a window. The program's own options:
//   -h, --help     the usage on `out`, ending with where to report bugs, exit status 0
//   -V, --version  "Zentavo <version>" on `out`, then the copyright and licence lines,
//                  exit status 0
// Qt's standard options (-platform NAME, -display NAME, -style NAME or -style=NAME,
// -reverse, ...; one dash or two, as Qt takes them) are kept, with their values, for the
// toolkit. Anything else is named in one line on `err`, exit status 2, and no window opens;
// so is a Qt option that lacks its value. Every argument is checked before one of the
// program's options is acted on; of those, the first one given decides.
struct CommandLine {
    std::optional<int> status;                 // set: end with this status, no window
    std::vector<std::string> toolkitArguments; // Qt's options with their values, in order
};

// What the options tell of the program.
struct About {
    std::string_view version;
    std::string_view bugReports; // the bug tracker's address
};

CommandLine ReadCommandLine(int argc, const char* const* argv, const About& about,
                            std::ostream& out, std::ostream& err);

// Refuses an argument as ReadCommandLine does, for what the toolkit itself leaves over.
int RefuseArgument(std::ostream& err, std::string_view argument);

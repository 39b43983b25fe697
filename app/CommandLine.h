#pragma once

#include "pricelist/Roles.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The command line, read before the toolkit starts, so that asking for the usage, the
// version or a calculation never opens a window. GNU's rules: long options take their value
// joined ("--cost=50") or as the next argument ("--cost 50", "--cost -5"), and may be cut
// short to any unambiguous beginning ("--mar" is refused, "--marg" is --margin); short ones
// can be bundled ("-tV") and take their value joined or next ("-d;", "-d ;"); "--" ends the
// options. The program takes no other arguments.
//   -h, --help     the usage on `out`, ending with where to report bugs, exit status 0
//   -V, --version  "Zentavo <version>" on `out`, then the copyright and licence lines,
//                  exit status 0
//   the calculation and price-list options (see the usage): no window; CommandLine carries
//                  them as a Calculation for RunCalculation (app/Calculate.h)
// Qt's standard options (-platform NAME, -display NAME, -style NAME or -style=NAME,
// -reverse, ...; one dash or two, as Qt takes them, and only as Qt spells them) are kept,
// with their values, for the toolkit. Anything else is named in one line on `err`, exit
// status 2, and no window opens; so is an option that lacks its value. Every argument is
// checked before one of the program's options is acted on; of --help and --version, the first
// one given decides, over any calculation.
struct Calculation {
    enum class Format { Lines, Terse, Csv };
    // --cost .. --margin as given, by role (Cost .. Margin).
    std::array<std::optional<std::string>, pricelist::InputCount> values;
    Format format = Format::Lines;
    std::optional<std::string> locale; // --locale=NAME
    std::optional<std::string> round;  // --round=RULE, read once the locale is known
    // The price list (--csv) and what only it takes.
    std::optional<std::string> csv;
    std::optional<std::string> output;
    std::vector<std::pair<pricelist::Role, std::string>> columns;
    std::optional<char> delimiter;
    bool keepGoing = false;
    bool verbose = false;
};

struct CommandLine {
    std::optional<int> status;                 // set: end with this status, no window
    std::vector<std::string> toolkitArguments; // Qt's options with their values, in order
    std::optional<Calculation> calculation;    // set: work it out, no window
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

// "zentavo: <problem> (try 'zentavo --help')" on `err`; returns the status of a bad command
// line, 2.
int RefuseCommandLine(std::ostream& err, std::string_view problem);

// Flushes `out` and returns `status`; when the writing failed (a full disk, a closed pipe),
// says so on `err` and returns 1 instead.
int Finished(std::ostream& out, std::ostream& err, int status);

/*
 * Turns argv into a CommandLine: a status to end with, the arguments kept for Qt, or a Calculation
 * to work out. ReadCommandLine walks the arguments once, trying Qt's table before the program's
 * own, and the helpers advance its index when they consume a value. What the program's own options
 * say gathers in one Reading; answering --help or --version, checking that the options fit
 * together and handing over the Calculation wait until the walk has ended. A helper that fails
 * returns false and leaves its text in `problem`, which ReadCommandLine prints; the Qt path prints
 * its refusal and sets the status itself.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Ends in an empty line because Answer writes the bug-report line straight after it. The text is
// not built from OwnOptions, so a change to that table has to be made here by hand too.
constexpr std::string_view Usage =
    "Usage: zentavo [OPTION]...\n"
    "  or:  zentavo --cost=N --margin=P [OPTION]...   (any two of the five values)\n"
    "  or:  zentavo --csv=FILE [OPTION]...\n"
    "Works out prices, profit, mark-up and margin from two linked figures: in a window, for\n"
    "one calculation, or for every row of a CSV price list. Without a calculation option\n"
    "the window opens.\n"
    "\n"
    "One calculation, from exactly two of these:\n"
    "      --cost=N              cost price\n"
    "      --price=N             selling price\n"
    "      --profit=N            profit\n"
    "      --markup=P            mark-up, in percent of the cost price\n"
    "      --margin=P            margin, in percent of the selling price\n"
    "  -t, --terse               the six figures on one line: cost price, selling price,\n"
    "                            profit, mark-up %, margin %, cost price %\n"
    "      --format=FORMAT       lines (six labelled lines, the default), terse, or csv\n"
    "                            (a header and one row)\n"
    "\n"
    "A price list:\n"
    "      --csv=FILE            read the CSV price list FILE ('-': standard input) and\n"
    "                            write it with the figures filled in; a value above gives\n"
    "                            every row that has no column for it that value\n"
    "  -o, --output=FILE         write FILE, whole, only once every row has succeeded\n"
    "      --column=ROLE=HEADER  the column HEADER holds ROLE: cost, price, profit,\n"
    "                            markup, margin or cost_pct\n"
    "  -d, --delimiter=C         the field delimiter; by default ';' where the decimal\n"
    "                            mark is a comma, ',' elsewhere\n"
    "      --keep-going          write every row; a failed one gets its reason in an\n"
    "                            'error' column\n"
    "      --verbose             a note for every row whose rounded price gives less than\n"
    "                            was asked\n"
    "\n"
    "Both:\n"
    "      --locale=NAME         read and write numbers as the locale NAME does (de_DE,\n"
    "                            en_US, C, ...); by default as the window does, from\n"
    "                            LC_ALL, LC_NUMERIC or LANG\n"
    "      --round=RULE          round the computed selling price, then work out the rest\n"
    "                            from it: STEP[:up|:down|:nearest] (0.05, 1: nearest by\n"
    "                            default), .99, .95, .90 or x9 (last digit 9: up by\n"
    "                            default; :down and :nearest too)\n"
    "\n"
    "  -h, --help                show this help and exit\n"
    "  -V, --version             show the version and exit\n"
    "\n"
    "Qt's standard options (-platform, -display, -style, -reverse, -qwindowgeometry and the\n"
    "others) are accepted and passed to Qt.\n"
    "\n"
    "Exit status: 0 done, 1 a number, calculation or row refused, 2 a bad command line.\n"
    "\n";

// After the version, as GNU programs end theirs: who holds the copyright, under what licence.
constexpr std::string_view CopyrightAndLicence =
    "Copyright (C) 2026 The Zentavo developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n";

// Goes into CommandLine's optional status, where 0 still counts as set and so ends the run without
// a window.
constexpr int Success = 0;
// Choice: the usual status of a command-line mistake, apart from 1 for a failed run.
constexpr int UsageError = 2;

// Where a Qt option's value stands: nowhere, in the next argument, in either place, or only after
// '='.
enum class Value { None, Next, NextOrJoined, Joined };

struct ToolkitOption {
    std::string_view name; // without its dash
    Value value;
};

// The options that QGuiApplication and QApplication take out of the command line.
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", Value::Next},
    {"platformpluginpath", Value::Next},
    {"platformtheme", Value::Next},
    {"plugin", Value::Next},
    {"qwindowgeometry", Value::Next},
    {"qwindowicon", Value::Next},
    {"qwindowtitle", Value::Next},
    {"session", Value::Next},
    {"display", Value::Next},
    {"geometry", Value::Next},
    {"name", Value::Next},
    {"visual", Value::Next},
    {"title", Value::Next},
    {"style", Value::NextOrJoined},
    {"stylesheet", Value::NextOrJoined},
    {"qmljsdebugger", Value::Joined},
    {"reverse", Value::None},
    {"widgetcount", Value::None},
    {"nograb", Value::None},
    {"dograb", Value::None},
};

// Returns the status as well as printing, so that a caller can store it or return it in the same
// statement.
int Refuse(std::ostream& err, const std::string& problem) {
    err << "zentavo: " << problem << " (try 'zentavo --help')\n";
    return UsageError;
}

// "-style" and "--style" alike give "style"; an argument without a dash gives nothing.
std::string_view OptionName(std::string_view argument) {
    // The length check comes first so that argument[1] can be read below; a lone "-" therefore has
    // no option name.
    if (argument.size() < 2 || argument[0] != '-') {
        return {};
    }
    // At most two dashes go: "---style" leaves "-style", which matches no entry of the table.
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

// The toolkit's option that `name` gives, if any, and whether its value came joined to it
// ("style=fusion").
struct KnownOption {
    // Points into the static table, so it stays valid after the search; null means that no entry
    // matched.
    const ToolkitOption* option = nullptr;
    bool joined = false;
};

// Names are compared whole, never by their beginning, unlike the program's own options in
// FindLong.
KnownOption FindToolkitOption(std::string_view name) {
    const std::size_t equals = name.find('=');
    for (const ToolkitOption& option : ToolkitOptions) {
        // The comparison covers any '=' in the text, so "platform=xcb" does not match here and
        // "--platform=xcb" ends up refused as an unknown option.
        if (option.value == Value::None || option.value == Value::Next) {
            if (name == option.name) {
                return {&option, false};
            }
        } else if (equals != std::string_view::npos && name.substr(0, equals) == option.name) {
            // For "style=fusion" the '=' is at 5 and the first five characters are "style". An
            // empty value, "style=", still counts as joined, so no further argument is taken for
            // it.
            return {&option, true};
        } else if (option.value == Value::NextOrJoined && name == option.name) {
            return {&option, false};
        }
    }
    return {};
}

// Keeps the toolkit's option at argv[at], and the value after it when it takes one, for the
// toolkit; `at` is left on the last argument taken. Anything else ends the line with a
// refusal.
bool KeepToolkitOption(int argc, const char* const* argv, int& at, CommandLine& line,
                       std::ostream& err) {
    const std::string_view argument = argv[at];
    const KnownOption known = FindToolkitOption(OptionName(argument));
    if (known.option == nullptr) {
        line.status = RefuseArgument(err, argument);
        return false;
    }
    // Kept as typed, dashes included. It is added before the check for a value; when that check
    // fails, the status set there ends the run.
    line.toolkitArguments.emplace_back(argument);
    if (known.option->value == Value::None || known.joined) {
        return true;
    }
    // The next argument is taken whatever it looks like: after "-platform", a "-t" is the
    // platform's name and not --terse.
    if (at + 1 >= argc) {
        line.status = Refuse(err, "option '" + std::string(argument) + "' needs a value");
        return false;
    }
    // Moves the caller's index too, so the loop in ReadCommandLine does not read the value as an
    // argument of its own.
    line.toolkitArguments.emplace_back(argv[++at]);
    return true;
}

// Cost to Margin must stay adjacent and in the order of the input roles, because TakeValue turns
// them into an index by subtracting Cost: Markup is 5 and Cost 2, so mark-up goes to values[3].
enum class Id {
    Help,
    Version,
    Cost,
    Price,
    Profit,
    Markup,
    Margin,
    Terse,
    Format,
    Locale,
    Round,
    Csv,
    Output,
    Column,
    Delimiter,
    KeepGoing,
    Verbose
};

struct OwnOption {
    std::string_view name; // the long name, without its dashes
    char letter;           // the short name, or 0
    bool takesValue;
    Id id;
};

// The order here is the order in which FindLong lists the possibilities: "--mar" names --markup,
// then --margin. A new name can make a beginning that was accepted so far ambiguous.
constexpr OwnOption OwnOptions[] = {
    {"help", 'h', false, Id::Help},
    {"version", 'V', false, Id::Version},
    {"cost", 0, true, Id::Cost},
    {"price", 0, true, Id::Price},
    {"profit", 0, true, Id::Profit},
    {"markup", 0, true, Id::Markup},
    {"margin", 0, true, Id::Margin},
    {"terse", 't', false, Id::Terse},
    {"format", 0, true, Id::Format},
    {"locale", 0, true, Id::Locale},
    {"round", 0, true, Id::Round},
    {"csv", 0, true, Id::Csv},
    {"output", 'o', true, Id::Output},
    {"column", 0, true, Id::Column},
    {"delimiter", 'd', true, Id::Delimiter},
    {"keep-going", 0, false, Id::KeepGoing},
    {"verbose", 0, false, Id::Verbose},
};

// The options that only a price list takes.
bool OnlyForAList(Id id) {
    return id == Id::Output || id == Id::Column || id == Id::Delimiter || id == Id::KeepGoing ||
           id == Id::Verbose;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// What the arguments said so far.
struct Reading {
    CommandLine line;
    Calculation calculation;
    std::optional<Id> first;             // the first of --help and --version
    // Stays false for --help, --version and Qt's options; with no calculation option given,
    // ReadCommandLine returns no Calculation and the window can open.
    bool calculating = false;            // an option of the calculation or the list was given
    // The views here and in the two fields below point at the names in OwnOptions, which are
    // static, and not at argv.
    std::vector<std::string_view> given; // the single-valued options given, by long name
    std::string_view listOnly;           // the first option given that only a list takes
    std::string_view formatGiven;        // the first of -t and --format
};

// The long option `name` (no dashes, no value) stands for: itself, or the one option it
// is the beginning of.
const OwnOption* FindLong(std::string_view name, std::string& problem) {
    // Null has two meanings, told apart by `problem`: left empty, no option begins so; filled,
    // several do. The caller must therefore pass it in empty.
    std::vector<const OwnOption*> beginnings;
    for (const OwnOption& option : OwnOptions) {
        // An exact name wins at once, even if it were also the beginning of a longer one.
        if (option.name == name) {
            return &option;
        }
        // Every name begins with the empty one, so without this check "--=5" would be called
        // ambiguous instead of unknown.
        if (!name.empty() && option.name.substr(0, name.size()) == name) {
            beginnings.push_back(&option);
        }
    }
    if (beginnings.size() == 1) {
        return beginnings.front();
    }
    if (beginnings.empty()) {
        return nullptr;
    }
    problem = "option '--" + std::string(name) + "' is ambiguous; possibilities:";
    for (const OwnOption* option : beginnings) {
        problem += " '--" + std::string(option->name) + "'";
    }
    return nullptr;
}

const OwnOption* FindShort(char letter) {
    for (const OwnOption& option : OwnOptions) {
        // Zero marks an option without a short name and must not match as if it were a letter.
        if (option.letter != 0 && option.letter == letter) {
            return &option;
        }
    }
    return nullptr;
}

std::optional<char> DelimiterOf(std::string_view text) {
    // The first form is two characters, a backslash and a t, as a shell passes on '\t' in single
    // quotes.
    if (text == "\\t" || text == "tab") {
        return '\t';
    }
    // An empty text or a character of several bytes fails the size test. The cast matters where
    // char is signed: a byte such as 0xE9 would be negative there and pass as below 0x80.
    const bool usable = text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80 &&
                        text[0] != '"' && text[0] != '\r' && text[0] != '\n' && text[0] != '\0';
    return usable ? std::optional(text[0]) : std::nullopt;
}

// --column=ROLE=HEADER
bool TakeColumn(std::string_view value, Calculation& calculation, std::string& problem) {
    // Splits at the first '=', so the header may contain more of them: "price=a=b" gives the role
    // "price" and the header "a=b".
    const std::size_t equals = value.find('=');
    std::string role(value.substr(0, equals));
    for (char& c : role) {
        // Lowers ASCII letters only and does not depend on the C locale, so "PRICE" is looked up
        // as "price" under any setting.
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const auto named = pricelist::RoleNamed(role);
    // The last test refuses an empty header: in "cost=" the '=' is at 4 and the size is 5.
    if (equals == std::string_view::npos || !named || equals + 1 == value.size()) {
        problem = "--column takes ROLE=HEADER, ROLE one of cost, price, profit, markup, "
                  "margin, cost_pct: not " +
                  Quoted(value);
        return false;
    }
    // Take exempts --column from its check for repeats, so a role named twice is stored twice
    // here, in the order given.
    calculation.columns.emplace_back(*named, value.substr(equals + 1));
    return true;
}

// Keeps the value of a calculation option.
bool TakeValue(const OwnOption& option, std::string_view value, Reading& reading,
               std::string& problem) {
    Calculation& calculation = reading.calculation;
    switch (option.id) {
    case Id::Cost:
    case Id::Price:
    case Id::Profit:
    case Id::Markup:
    case Id::Margin:
        // Keeps the text unread, since the locale that decides how a number is written may come
        // later on the line. An empty value, as in "--cost=", still counts as given.
        calculation
            .values[static_cast<std::size_t>(option.id) - static_cast<std::size_t>(Id::Cost)] =
            std::string(value);
        return true;
    case Id::Format:
        if (value == "lines" || value == "terse" || value == "csv") {
            calculation.format = value == "lines"   ? Calculation::Format::Lines
                                 : value == "terse" ? Calculation::Format::Terse
                                                    : Calculation::Format::Csv;
            return true;
        }
        problem = "--format is lines, terse or csv: not " + Quoted(value);
        return false;
    case Id::Locale:
        calculation.locale = std::string(value);
        return true;
    case Id::Round:
        calculation.round = std::string(value);
        return true;
    case Id::Csv:
        calculation.csv = std::string(value);
        return true;
    case Id::Output:
        calculation.output = std::string(value);
        return true;
    case Id::Column:
        return TakeColumn(value, calculation, problem);
    case Id::Delimiter:
        calculation.delimiter = DelimiterOf(value);
        if (!calculation.delimiter) {
            problem = "--delimiter is one character other than a quote or a line end: not " +
                      Quoted(value);
        }
        return calculation.delimiter.has_value();
    // Take calls this just for options with a value, and those have their cases above.
    default:
        return true;
    }
}

// Acts on one of the program's own options, with its value when it takes one.
bool Take(const OwnOption& option, std::string_view value, Reading& reading, std::string& problem) {
    if (option.id == Id::Help || option.id == Id::Version) {
        // A later --help or --version does not displace the first. Returning here leaves
        // `calculating` untouched.
        reading.first = reading.first ? reading.first : option.id;
        return true;
    }
    reading.calculating = true;
    if (OnlyForAList(option.id) && reading.listOnly.empty()) {
        reading.listOnly = option.name;
    }
    // --terse and --format have different names, so the check for repeats below lets them stand
    // together and the later one sets the format; the first is kept for the message in Consistent.
    if ((option.id == Id::Terse || option.id == Id::Format) && reading.formatGiven.empty()) {
        reading.formatGiven = option.name;
    }
    if (option.id == Id::Terse) {
        reading.calculation.format = Calculation::Format::Terse;
    } else if (option.id == Id::KeepGoing) {
        reading.calculation.keepGoing = true;
    } else if (option.id == Id::Verbose) {
        reading.calculation.verbose = true;
    }
    // Choice: a value given twice is refused rather than the last one taken: two prices on
    // one line are a mistake, and either figure could be the one meant.
    if (option.takesValue && option.id != Id::Column) {
        // Compares full names, so "--marg=20 --margin=30" is caught as the same option given
        // twice. Flags without a value may be repeated.
        for (const std::string_view earlier : reading.given) {
            if (earlier == option.name) {
                problem = "option '--" + std::string(option.name) + "' given twice";
                return false;
            }
        }
        reading.given.push_back(option.name);
    }
    return !option.takesValue || TakeValue(option, value, reading, problem);
}

// "--name", "--name=value" or "--name value"; `at` is left on the last argument taken.
bool ReadLong(int argc, const char* const* argv, int& at, Reading& reading, std::string& problem) {
    const std::string_view argument = argv[at];
    const std::string_view body = argument.substr(2);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const OwnOption* option = FindLong(name, problem);
    if (option == nullptr) {
        // A text already there is FindLong's list of possibilities, which must not be overwritten.
        if (problem.empty()) {
            problem = "unknown option " + Quoted(argument);
        }
        return false;
    }
    // Messages use the full name even when the option was cut short, so that "--marg" without a
    // value is reported as '--margin'.
    const std::string spelled = "--" + std::string(option->name);
    if (!option->takesValue) {
        if (equals != std::string_view::npos) {
            problem = "option '" + spelled + "' takes no value";
            return false;
        }
        return Take(*option, {}, reading, problem);
    }
    // Tested before the next argument is considered, so "--cost=" has an empty value and does not
    // swallow what follows. Only the first '=' splits: "--column=price=Net" passes on "price=Net".
    if (equals != std::string_view::npos) {
        return Take(*option, body.substr(equals + 1), reading, problem);
    }
    if (at + 1 >= argc) {
        problem = "option '" + spelled + "' needs a value";
        return false;
    }
    return Take(*option, argv[++at], reading, problem);
}

// "-t", "-tV", "-d;", "-d ;", "-ofile".
bool ReadShort(int argc, const char* const* argv, int& at, Reading& reading, std::string& problem) {
    const std::string_view argument = argv[at];
    for (std::size_t i = 1; i < argument.size(); ++i) {
        const OwnOption* option = FindShort(argument[i]);
        if (option == nullptr) {
            problem = "unknown option " + Quoted(argument);
            return false;
        }
        if (!option->takesValue) {
            if (!Take(*option, {}, reading, problem)) {
                return false;
            }
            continue;
        }
        // The rest of the bundle is the value, even if it looks like more options: "-td;" is
        // --terse and the delimiter ';', while "-dt" is the delimiter 't'. An '=' is kept: "-o=x"
        // names the file "=x".
        if (i + 1 < argument.size()) {
            return Take(*option, argument.substr(i + 1), reading, problem);
        }
        if (at + 1 >= argc) {
            problem = "option '-" + std::string(1, argument[i]) + "' needs a value";
            return false;
        }
        return Take(*option, argv[++at], reading, problem);
    }
    return true;
}

// One argument at argv[at], read as Qt's, the program's own or neither.
bool ReadArgument(int argc, const char* const* argv, int& at, Reading& reading,
                  std::string& problem, std::ostream& err) {
    const std::string_view argument = argv[at];
    // A lone "-" is no option and is refused here; as the value of --csv it has already been
    // consumed together with that option.
    const bool option = argument.size() > 1 && argument[0] == '-';
    // Qt's names have to come first: "-title" would otherwise be read as a bundle starting with
    // -t.
    if (option && FindToolkitOption(OptionName(argument)).option != nullptr) {
        return KeepToolkitOption(argc, argv, at, reading.line, err);
    }
    if (!option) {
        problem = "unknown argument " + Quoted(argument);
        return false;
    }
    return argument[1] == '-' ? ReadLong(argc, argv, at, reading, problem)
                              : ReadShort(argc, argv, at, reading, problem);
}

// Whether the options given go together, once they have all been read.
bool Consistent(const Reading& reading, std::string& problem) {
    const Calculation& calculation = reading.calculation;
    if (!calculation.csv && !reading.listOnly.empty()) {
        problem = "option '--" + std::string(reading.listOnly) + "' goes with --csv";
        return false;
    }
    if (calculation.csv && !reading.formatGiven.empty()) {
        problem = "option '--" + std::string(reading.formatGiven) + "' does not go with --csv";
        return false;
    }
    if (!calculation.csv) {
        // Counted for a single calculation only. With --csv the values stand in for absent
        // columns, and any number of them is accepted here.
        const auto given = std::count_if(calculation.values.begin(), calculation.values.end(),
                                         [](const auto& value) { return value.has_value(); });
        if (given != 2) {
            problem = "give exactly two of --cost, --price, --profit, --markup and --margin (" +
                      std::to_string(given) + " given)";
            return false;
        }
    }
    return true;
}

// What the first of the program's own options asks for, if one was given.
void Answer(std::optional<Id> first, const About& about, std::ostream& out, CommandLine& line) {
    // An empty optional equals neither value, so without --help or --version the status stays
    // unset and reading goes on.
    if (first == Id::Help) {
        out << Usage << "Report bugs at <" << about.bugReports << ">.\n";
        line.status = Success;
    } else if (first == Id::Version) {
        out << "Zentavo " << about.version << '\n' << CopyrightAndLicence;
        line.status = Success;
    }
}

} // namespace

int RefuseArgument(std::ostream& err, std::string_view argument) {
    const bool option = argument.size() > 1 && argument[0] == '-';
    return Refuse(err, std::string(option ? "unknown option '" : "unknown argument '") +
                           std::string(argument) + "'");
}

int RefuseCommandLine(std::ostream& err, std::string_view problem) {
    return Refuse(err, std::string(problem));
}

int Finished(std::ostream& out, std::ostream& err, int status) {
    // Cleared so that a number found after the flush comes from the flush and not from some
    // earlier call.
    errno = 0;
    // Buffered output may fail only now, so the stream is tested after this. A failure from an
    // earlier write shows as well, but then errno can be 0 and the message gives no reason.
    out.flush();
    if (out) {
        return status;
    }
    // Copied before anything is written to `err`, as that writing may change errno.
    const int error = errno;
    err << "zentavo: write error" << (error != 0 ? std::string(": ") + std::strerror(error) : "")
        << '\n';
    return 1;
}

CommandLine ReadCommandLine(int argc, const char* const* argv, const About& about,
                            std::ostream& out, std::ostream& err) {
    Reading reading;
    std::string problem;
    for (int i = 1; i < argc; ++i) {
        // Seen here only where an option is expected; a "--" that follows an option needing a
        // value has been taken as that value.
        if (std::string_view(argv[i]) == "--") {
            if (i + 1 < argc) {
                // The program takes no arguments besides its options.
                reading.line.status = Refuse(err, "unknown argument " + Quoted(argv[i + 1]));
                return reading.line;
            }
            break;
        }
        if (!ReadArgument(argc, argv, i, reading, problem, err)) {
            // A refusal of a Qt option has already been printed and its status set; refusing again
            // would print a second line with an empty problem.
            if (!reading.line.status) {
                reading.line.status = Refuse(err, problem);
            }
            return reading.line;
        }
    }
    // Comes after the loop, so "--help --bogus" is refused without printing the usage, and before
    // Consistent, so "--help --cost=5" is answered although one value is too few.
    Answer(reading.first, about, out, reading.line);
    if (reading.line.status || !reading.calculating) {
        return reading.line;
    }
    if (!Consistent(reading, problem)) {
        reading.line.status = Refuse(err, problem);
        return reading.line;
    }
    // Filling this optional is what tells the caller to calculate; on the earlier returns it stays
    // empty.
    reading.line.calculation = std::move(reading.calculation);
    return reading.line;
}

#include "app/CommandLine.h"

#include <ostream>
#include <string>

namespace {

constexpr std::string_view Usage =
    "Usage: zentavo [OPTION]...\n"
    "Works out prices, profit, mark-up and margin from two linked figures.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Qt's standard options (-platform, -display, -style, -reverse, -qwindowgeometry and the\n"
    "others) are accepted and passed to Qt.\n"
    "\n";

// After the version, as GNU programs end theirs: who holds the copyright, under what licence.
constexpr std::string_view CopyrightAndLicence =
    "Copyright (C) 2026 The Zentavo developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n";

constexpr int Success = 0;
// Choice: the usual status of a command-line mistake, apart from 1 for a failed run.
constexpr int UsageError = 2;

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

int Refuse(std::ostream& err, const std::string& problem) {
    err << "zentavo: " << problem << " (try 'zentavo --help')\n";
    return UsageError;
}

// "-style" and "--style" alike give "style"; an argument without a dash gives nothing.
std::string_view OptionName(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') {
        return {};
    }
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

bool IsOwnOption(std::string_view argument) {
    return argument == "-h" || argument == "--help" || argument == "-V" || argument == "--version";
}

// The toolkit's option that `name` gives, if any, and whether its value came joined to it
// ("style=fusion").
struct KnownOption {
    const ToolkitOption* option = nullptr;
    bool joined = false;
};

KnownOption FindToolkitOption(std::string_view name) {
    const std::size_t equals = name.find('=');
    for (const ToolkitOption& option : ToolkitOptions) {
        if (option.value == Value::None || option.value == Value::Next) {
            if (name == option.name) {
                return {&option, false};
            }
        } else if (equals != std::string_view::npos && name.substr(0, equals) == option.name) {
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
    line.toolkitArguments.emplace_back(argument);
    if (known.option->value == Value::None || known.joined) {
        return true;
    }
    if (at + 1 >= argc) {
        line.status = Refuse(err, "option '" + std::string(argument) + "' needs a value");
        return false;
    }
    line.toolkitArguments.emplace_back(argv[++at]);
    return true;
}

// What the first of the program's own options asks for, if one was given.
void Answer(std::string_view first, const About& about, std::ostream& out, CommandLine& line) {
    if (first == "-h" || first == "--help") {
        out << Usage << "Report bugs at <" << about.bugReports << ">.\n";
        line.status = Success;
    } else if (!first.empty()) {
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

CommandLine ReadCommandLine(int argc, const char* const* argv, const About& about,
                            std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string_view first; // the first of the program's own options
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (IsOwnOption(argument)) {
            first = first.empty() ? argument : first;
        } else if (!KeepToolkitOption(argc, argv, i, line, err)) {
            return line;
        }
    }
    Answer(first, about, out, line);
    return line;
}

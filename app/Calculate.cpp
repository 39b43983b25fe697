#include "app/Calculate.h"

#include "numbers/LocaleNumbers.h"
#include "pricelist/PriceList.h"
#include "pricelist/RowCalculator.h"

#include <QLocale>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using pricelist::Role;

constexpr int Refused = 1;

// The name of the locale that numbers follow: LC_ALL, LC_NUMERIC, then LANG, as the window's
// QLocale() takes its numbers. QLocale() itself is named after LC_MESSAGES, so its name and
// language say nothing about its numbers ("C" with German numbers, say).
std::string NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// The locale named, or the environment's when none is; std::nullopt for a name no locale has.
std::optional<QLocale> LocaleNamed(const std::optional<std::string>& name) {
    if (!name) {
        const std::string environment = NumericLocaleName();
        const std::string_view language(environment.data(),
                                        environment.find_first_of("._@") == std::string::npos
                                            ? environment.size()
                                            : environment.find_first_of("._@"));
        if (language == "C" || language == "POSIX") {
            return QLocale::c();
        }
        // Choice: a name no locale has gives C's numbers, as it does in the window.
        const QLocale locale(QString::fromStdString(environment));
        return locale.language() == QLocale::C ? QLocale::c() : locale;
    }
    if (*name == "C" || *name == "POSIX") {
        return QLocale::c();
    }
    const QLocale locale(QString::fromStdString(*name));
    // QLocale falls back to C for a name it does not know.
    return locale.language() == QLocale::C ? std::nullopt : std::optional(locale);
}

numbers::NumberConventions ConventionsOf(const QLocale& locale) {
    numbers::NumberConventions conventions = numbers::ConventionsOf(locale);
    // Choice: C writes a point and groups nothing, so "1,500" reads two ways there and is
    // refused rather than taken for fifteen hundred.
    if (locale.language() == QLocale::C) {
        conventions.groupMark.clear();
    }
    return conventions;
}

// Whose fault a row's error is: the option that gave the text, or the value named.
std::string Named(const pricelist::RowError& error, const Calculation& calculation) {
    if (!error.role) {
        return {};
    }
    const std::size_t index = pricelist::IndexOf(*error.role);
    const bool input = error.problem == pricelist::Problem::Unreadable ||
                       error.problem == pricelist::Problem::ReadsTwoWays ||
                       error.problem == pricelist::Problem::TooLarge;
    if (input && index < pricelist::InputCount && calculation.values[index]) {
        return "--" + std::string(pricelist::NameOf(*error.role)) + " '" +
               *calculation.values[index] + "': ";
    }
    return std::string(pricelist::LabelOf(*error.role)) + ": ";
}

void WriteFigures(const pricelist::RowCalculator& calculator, const CalculationValues& figures,
                  Calculation::Format format, std::ostream& out) {
    // Where numbers carry a decimal comma, spreadsheets separate fields with semicolons.
    const char delimiter = calculator.Conventions().decimalMark == "," ? ';' : ',';
    std::string text;
    if (format == Calculation::Format::Csv) {
        for (const Role role : pricelist::AllRoles) {
            text += (role == Role::Cost ? "" : std::string(1, delimiter));
            text += pricelist::NameOf(role);
        }
        text += '\n';
    }
    for (const Role role : pricelist::AllRoles) {
        if (format == Calculation::Format::Lines) {
            const std::string label = std::string(pricelist::LabelOf(role)) + ":";
            text += label + std::string(label.size() < 15 ? 15 - label.size() : 1, ' ');
        } else if (role != Role::Cost) {
            text += format == Calculation::Format::Csv ? delimiter : ' ';
        }
        calculator.AppendWritten(text, figures.*pricelist::ValueOf(role));
        text += format == Calculation::Format::Lines ? "\n" : "";
    }
    text += format == Calculation::Format::Lines ? "" : "\n";
    out << text;
}

int RunOne(const Calculation& calculation, const pricelist::RowCalculator& calculator,
           std::ostream& out, std::ostream& err) {
    pricelist::RowInputs inputs;
    for (std::size_t i = 0; i < pricelist::InputCount; ++i) {
        if (calculation.values[i]) {
            inputs[i] = *calculation.values[i];
        }
    }
    const pricelist::RowResult result = calculator.Calculate(inputs);
    if (!result.ok) {
        err << "zentavo: " << Named(result.error, calculation) << result.error.reason << '\n';
        return Refused;
    }
    if (result.belowAsked) {
        err << "zentavo: note: " << calculator.Note(*result.belowAsked) << '\n';
    }
    WriteFigures(calculator, result.figures, calculation.format, out);
    return 0;
}

int RunList(const Calculation& calculation, const numbers::NumberConventions& conventions,
            const std::optional<pricelist::RoundingRule>& rounding, std::ostream& out,
            std::ostream& err) {
    pricelist::PriceListJob job;
    job.input = *calculation.csv;
    job.output = calculation.output;
    job.columns = calculation.columns;
    job.delimiter = calculation.delimiter;
    job.keepGoing = calculation.keepGoing;
    job.verbose = calculation.verbose;
    job.values = calculation.values;
    job.locale = conventions;
    job.rounding = rounding;
    return pricelist::RunPriceList(job, out, err);
}

} // namespace

int RunCalculation(const Calculation& calculation, std::ostream& out, std::ostream& err) {
    const auto locale = LocaleNamed(calculation.locale);
    if (!locale) {
        return RefuseCommandLine(err, "unknown locale '" + *calculation.locale + "'");
    }
    const numbers::NumberConventions conventions = ConventionsOf(*locale);
    std::optional<pricelist::RoundingRule> rounding;
    if (calculation.round) {
        std::string why;
        rounding = pricelist::ParseRoundingRule(*calculation.round, conventions, why);
        if (!rounding) {
            return RefuseCommandLine(err, "--round '" + *calculation.round + "': " + why);
        }
    }
    const int status =
        calculation.csv
            ? RunList(calculation, conventions, rounding, out, err)
            : RunOne(calculation, pricelist::RowCalculator(conventions, rounding), out, err);
    return Finished(out, err, status);
}

/*
 * Turns the outcome of reading a number into a phrase for the user. The overload for a whole
 * result adds the texts to type when a number has two readings, and passes other refusals to the
 * switch on the reason alone.
 */
#include "numbers/RefusalWords.h"

namespace numbers {

QString RefusalWords(Refusal refusal) {
    switch (refusal) {
    // Leaves the switch for the closing return, whose general phrase also serves a value that no
    // case names.
    case Refusal::NotANumber:
        break;
    case Refusal::TooLarge:
        return QStringLiteral("too large for this field");
    case Refusal::ThirdDecimal:
        return QStringLiteral("has more decimals than this field holds");
    case Refusal::TwoReadings:
        return QStringLiteral("reads two ways");
    case Refusal::Negative:
        return QStringLiteral("cannot be negative in this field");
    case Refusal::MixedDigits:
        return QStringLiteral("mixes the digits of two scripts");
    case Refusal::DirectionMark:
        return QStringLiteral("holds a hidden direction mark that reorders it");
    }
    return QStringLiteral("not a number this field can hold");
}

QString RefusalWords(const ReadResult& result) {
    // Cents that are present mean the text was read, whatever `refusal` holds.
    if (result.cents) {
        return {};
    }
    if (result.refusal != Refusal::TwoReadings || !result.readings) {
        return RefusalWords(result.refusal);
    }
    const QString grouped = QString::fromStdString(result.readings->grouped);
    if (result.readings->decimal.empty()) {
        // The decimal reading has more decimals than the field holds: only one is offered.
        return QStringLiteral("reads two ways: type %1 for the whole number").arg(grouped);
    }
    return QStringLiteral("reads two ways: type %1 or %2")
        .arg(grouped, QString::fromStdString(result.readings->decimal));
}

} // namespace numbers

/*
 * Keeps two on/off options and traces the calls that change them. Init turns both off, so
 * SetOption has to come after it; Kill leaves them as they are.
 */
#include "platform/classes/FuzzyClass.h"

#include "platform/runtime/Trace.h"

#include <string>

FuzzyClass::FuzzyClass() {
    runtime::Trace("FuzzyClass.Construct");
}

void FuzzyClass::Init() {
    runtime::Trace("FuzzyClass.Init");
    noCase_ = false;
    wordOnly_ = false;
}

void FuzzyClass::SetOption(std::uint8_t option, std::uint8_t value) {
    runtime::Trace("FuzzyClass.SetOption(", option, ",", value, ")");
    if (option == NoCaseOption) {
        noCase_ = value != 0;
    } else if (option == WordOnlyOption) {
        wordOnly_ = value != 0;
    }
}

void FuzzyClass::Kill() {
    runtime::Trace("FuzzyClass.Kill");
}

#pragma once

#include <cstdint>

// The fuzzy text matcher. The program creates, configures and closes it and never matches
// with it, so it holds only its two options. It has nothing to release: no destruction step.
class FuzzyClass {
public:
    static constexpr std::uint8_t NoCaseOption = 1;
    static constexpr std::uint8_t WordOnlyOption = 2;

    FuzzyClass();

    // Both options off.
    void Init();
    // A non-zero `value` switches the option on; option numbers other than 1 and 2 are ignored.
    void SetOption(std::uint8_t option, std::uint8_t value);
    void Kill();

    bool NoCase() const { return noCase_; }
    bool WordOnly() const { return wordOnly_; }

private:
    bool noCase_ = false;
    bool wordOnly_ = false;
};

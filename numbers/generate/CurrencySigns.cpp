// Writes, as C++, every currency sign and ISO 4217 code that ICU's CLDR data writes for any of
// its locales, and the locales that group amounts with another mark than other numbers. Run
// at build time, so that the program needs neither ICU nor a walk over its data at run time.
#include <unicode/ucurr.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The result must fit 256 bytes: a longer one makes ICU report an overflow, and the caller gets an
// empty string, the same as for text that cannot be converted.
std::string Utf8(const UChar* text, int32_t length) {
    std::array<char, 256> bytes{};
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(bytes.data(), static_cast<int32_t>(bytes.size()), &written, text, length, &status);
    return U_SUCCESS(status) ? std::string(bytes.data(), static_cast<std::size_t>(written))
                             : std::string();
}

// `text` as a C++ string literal: octal escapes, which never run into the next character.
std::string Literal(const std::string& text) {
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only ASCII letters stand as they are; digits, signs and bytes above 127 are escaped. The
        // euro sign, bytes E2 82 AC, becomes \342\202\254.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            literal += c;
        } else {
            std::array<char, 8> escaped{};
            // The padding to three digits matters: an octal escape ends after three, so whatever
            // follows cannot be taken as part of it.
            std::snprintf(escaped.data(), escaped.size(), "\\%03o", byte);
            literal += escaped.data();
        }
    }
    return literal + "\"";
}

std::vector<std::u16string> IsoCodes() {
    std::vector<std::u16string> codes;
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration* all = ucurr_openISOCurrencies(UCURR_COMMON | UCURR_NON_DEPRECATED, &status);
    int32_t length = 0;
    // A null code ends the loop, both after the last currency and when the enumeration fails.
    while (const UChar* code = uenum_unext(all, &length, &status)) {
        codes.emplace_back(code, static_cast<std::size_t>(length));
    }
    uenum_close(all);
    return codes;
}

// The set drops the many repeats between locales and sorts the rest, so the same data gives the
// same output. The codes themselves go in first, as signs in their own right.
std::set<std::string> Signs(const std::vector<std::u16string>& codes) {
    std::set<std::string> signs;
    for (const auto& code : codes) {
        signs.insert(Utf8(code.c_str(), static_cast<int32_t>(code.size())));
    }
    for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
        const char* locale = uloc_getAvailable(i);
        for (const auto& code : codes) {
            // The two forms can differ for one currency, as "US$" and "$" do, and both are wanted.
            for (const auto form : {UCURR_SYMBOL_NAME, UCURR_NARROW_SYMBOL_NAME}) {
                UBool isChoice = false;
                int32_t length = 0;
                // Fresh for each lookup: ICU calls return at once when handed a failed status, so
                // one failure would otherwise end all later lookups.
                UErrorCode status = U_ZERO_ERROR;
                const UChar* name =
                    ucurr_getName(code.c_str(), locale, form, &isChoice, &length, &status);
                if (U_SUCCESS(status)) {
                    signs.insert(Utf8(name, length));
                }
            }
        }
    }
    // Utf8 gives an empty string for a name it could not convert; that is no sign.
    signs.erase(std::string());
    return signs;
}

std::string Symbol(const char* locale, UNumberFormatStyle style, UNumberFormatSymbol symbol) {
    // One status runs through both calls, so a format that did not open also fails the symbol
    // lookup, and the test at the end covers both. A symbol longer than 16 units fails too and
    // gives an empty string.
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(style, nullptr, 0, locale, nullptr, &status);
    std::array<UChar, 16> text{};
    const int32_t length =
        unum_getSymbol(format, symbol, text.data(), static_cast<int32_t>(text.size()), &status);
    unum_close(format);
    return U_SUCCESS(status) ? Utf8(text.data(), length) : std::string();
}

// Locales whose amounts group with another mark than their other numbers, and that mark.
std::map<std::string, std::string> CurrencyGroups() {
    std::map<std::string, std::string> groups;
    for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
        const char* locale = uloc_getAvailable(i);
        const std::string plain = Symbol(locale, UNUM_DECIMAL, UNUM_GROUPING_SEPARATOR_SYMBOL);
        const std::string amounts =
            Symbol(locale, UNUM_CURRENCY, UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL);
        // An empty mark, from a failed lookup, is not a difference. A locale with a space for
        // numbers and a dot for amounts is stored with the dot.
        if (!amounts.empty() && amounts != plain) {
            groups[locale] = amounts;
        }
    }
    return groups;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Generated at build time from ICU " << U_ICU_VERSION << "'s data.\n";
    out << "constexpr const char* IcuCurrencySigns[] = {\n";
    for (const std::string& sign : Signs(IsoCodes())) {
        out << "    " << Literal(sign) << ",\n";
    }
    out << "};\n\nconstexpr std::array<const char*, 2> IcuCurrencyGroups[] = {\n";
    for (const auto& [locale, mark] : CurrencyGroups()) {
        out << "    {" << Literal(locale) << ", " << Literal(mark) << "},\n";
    }
    out << "};\n";
    // Closed before the test, since the last buffered bytes are written here and a failure shows
    // only in the stream's state afterwards. A file that did not open ends in the same exit code
    // 1.
    out.close();
    return out ? 0 : 1;
}

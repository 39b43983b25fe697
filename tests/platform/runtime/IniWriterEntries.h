#pragma once

#include <string>
#include <utility>
#include <vector>

// The two contents the crash loop's writer switches between: the same keys, every value
// filled with `fill`, about 4 MB in all.
inline constexpr const char* WriterSection = "__Dont_Touch_Me__";

inline std::vector<std::pair<std::string, std::string>> WriterEntries(char fill) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int n = 1; n <= 40000; ++n) {
        entries.emplace_back("Sectors_" + std::to_string(n), std::string(90, fill));
    }
    return entries;
}

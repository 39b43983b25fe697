/*
 * Moves file contents as raw bytes and lists the scratch directory, so that tests can compare both
 * with exact values.
 */
#include "tests/platform/runtime/IniTestDirectory.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

void IniTestDirectory::WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << file;
}

std::string IniTestDirectory::ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> IniTestDirectory::Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Directory()))
        names.push_back(entry.path().filename().string());
    // A directory is walked in no fixed order, so names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

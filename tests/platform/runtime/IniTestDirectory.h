#pragma once

#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Every settings test runs in a fresh temporary directory that is also the current directory,
// so ".\Zentavo.INI" is the test's own file. The old current directory is restored afterwards.
class IniTestDirectory : public ::testing::Test {
protected:
    // A settings file as written on Windows: CRLF, a comment, a blank line, another section.
    static constexpr const char* WrittenOnWindows = "; Zentavo settings\r\n"
                                                    "\r\n"
                                                    "[__Dont_Touch_Me__]\r\n"
                                                    "Sectors=2\r\n"
                                                    "Sectors_1=Window,Main,Position\r\n"
                                                    "Sectors_2=Window,Main,Size\r\n"
                                                    "\r\n"
                                                    "[Printer]\r\n"
                                                    "Name=Office Laser\r\n";

    const std::filesystem::path& Directory() const { return scratch_.Path(); }

    // The scratch directory's own file helpers, under the names these tests use.
    static void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
        ASSERT_TRUE(WriteFile(file, bytes)) << file;
    }
    static std::string ReadBytes(const std::filesystem::path& file) { return ReadFile(file); }
    std::vector<std::string> Listing() const { return scratch_.Listing(); }

private:
    ScratchDirectory scratch_;
};

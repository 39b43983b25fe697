#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

// The rows of a table that cannot run on this machine, such as those that need root. The
// table runs every other row; Report() at the end of the test then marks the test skipped,
// naming the rows and why, so that a run without them never reads as a pass. A failure of a
// row that did run still fails the test.
class RowsNotRunHere {
public:
    explicit RowsNotRunHere(std::string reason) : reason_(std::move(reason)) {}

    void Add(std::string_view row) {
        names_ += names_.empty() ? "" : ", ";
        names_ += row;
        ++count_;
    }

    void Report() const {
        if (count_ > 0) {
            GTEST_SKIP() << count_ << (count_ == 1 ? " row" : " rows") << " not run here ("
                         << reason_ << "): " << names_;
        }
    }

private:
    std::string reason_;
    std::string names_;
    int count_ = 0;
};

// Prints the bytes of each row in lower-case hex, one row a line.
#include <cstdio>
#include <string_view>

namespace {
const std::string_view Rows[] = {
#include "rows.h"
};
} // namespace

int main() {
    for (const std::string_view row : Rows) {
        for (const char c : row) {
            std::printf("%02x", static_cast<unsigned char>(c));
        }
        std::printf("\n");
    }
    return 0;
}

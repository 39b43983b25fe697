// Writes the settings file in the current directory through the real primitives, over and
// over, switching every value between two contents of the same shape, until it is killed.
//   ini_writer unnamed|named [once]
// "named" writes through named temporaries only; "once" stops after one write.
#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniDiskSeams.h"
#include "platform/runtime/IniEntries.h"
#include "tests/platform/runtime/IniWriterEntries.h"

#include <string_view>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    runtime::inidisk::UseUnnamedTemporaries(std::string_view(argv[1]) != "named");
    const bool once = argc > 2 && std::string_view(argv[2]) == "once";
    for (char fill = 'b';; fill = fill == 'a' ? 'b' : 'a') {
        if (runtime::WriteIniEntries(WriterSection, WriterEntries(fill), ".\\Zentavo.INI") !=
            runtime::IniProblem::None) {
            return 1;
        }
        if (once) {
            return 0;
        }
    }
}

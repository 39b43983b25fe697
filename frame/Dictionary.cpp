#include "frame/Dictionary.h"

#include "frame/ZENTAVO_BC.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/Trace.h"

void Dictionary::Construct() {
    runtime::Trace("Dictionary.Construct");
    // The first thread's dictionary is initialised by the main procedure instead.
    if (runtime::ThreadNumber() != 1) {
        DctInit();
    }
}

void Dictionary::Destruct() {
    runtime::Trace("Dictionary.Destruct");
    DctKill();
}

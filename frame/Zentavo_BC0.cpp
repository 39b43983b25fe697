/*
 * Each procedure passes its own qualified name to runtime::Trace and does nothing else.
 */
#include "frame/Zentavo_BC0.h"

#include "platform/runtime/Trace.h"

namespace Zentavo_BC0 {

void DctInit() {
    runtime::Trace("Zentavo_BC0:DctInit");
}

void DctKill() {
    runtime::Trace("Zentavo_BC0:DctKill");
}

void FilesInit() {
    runtime::Trace("Zentavo_BC0:FilesInit");
}

} // namespace Zentavo_BC0

/*
 * Brings the dictionary up before its files; shutdown makes a single forwarded call.
 */
#include "frame/ZENTAVO_BC.h"

#include "frame/Zentavo_BC0.h"
#include "platform/runtime/Trace.h"

void DctInit() {
    runtime::Trace("DctInit");
    Zentavo_BC0::DctInit();
    Zentavo_BC0::FilesInit();
}

void DctKill() {
    runtime::Trace("DctKill");
    Zentavo_BC0::DctKill();
}

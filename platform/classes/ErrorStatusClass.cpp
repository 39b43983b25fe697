/*
 * Traces when a status record is created and destroyed, and does nothing else.
 */
#include "platform/classes/ErrorStatusClass.h"

#include "platform/runtime/Trace.h"

ErrorStatusClass::ErrorStatusClass() {
    runtime::Trace("ErrorStatusClass.Construct");
}

ErrorStatusClass::~ErrorStatusClass() {
    runtime::Trace("ErrorStatusClass.Destruct");
}

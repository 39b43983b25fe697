#pragma once

#include "platform/toolkit/WindowDefinition.h"

// The calculator window as data: the window and its 34 controls, texts in Windows-1252.
extern const toolkit::WindowDef ZENTAVO003_RSC;

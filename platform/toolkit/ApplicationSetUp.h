#pragma once

#include "platform/toolkit/WindowDefinition.h"

// What every window of the process shares and Qt keeps per application: one widget style,
// so that a button's face colour and a field's colours are drawn the same on every desktop,
// the font substitutes for the typefaces a definition names (Fonts.h), and `dialogFont`, a
// window definition's font, as the default font. Call it once, after the QApplication exists
// and before the first window is built: from main, and from the main of every test that
// builds windows.
namespace toolkit {

void SetUpApplication(const FontSpec& dialogFont);

} // namespace toolkit

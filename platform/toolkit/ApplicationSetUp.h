#pragma once

// What every window of the process shares and Qt keeps per application: one widget style,
// so that a button's face colour and a field's colours are drawn the same on every desktop,
// and the font substitutes for the typefaces a definition names (Fonts.h). Call it once,
// after the QApplication exists and before the first window is built: from main, and from
// the main of every test that builds windows.
namespace toolkit {

void SetUpApplication();

} // namespace toolkit

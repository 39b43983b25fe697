#pragma once

// The calculator window procedure: opens the window, runs it until it closes and leaves
// the window's response code in GlobalResponse (1 Close, 2 the close box).
void Main();

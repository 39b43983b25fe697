#pragma once

// The data dictionary's entry points for the frame: they forward to Zentavo_BC0.
// DctInit runs once per thread: on the first thread from the main procedure, on any other
// thread from its Dictionary; DctKill runs when a thread's Dictionary is destroyed.
void DctInit();
void DctKill();

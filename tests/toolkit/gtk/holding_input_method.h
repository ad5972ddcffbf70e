// The tests' input method module that holds Ctrl's presses back (holding_input_method.cpp): its
// context's name, which GTK_IM_MODULE gives, and the calls a test makes to it. GTK opens its input
// method modules with their symbols local: a test finds the calls in the module it loaded (dlsym).
#pragma once

// The cache file that CMakeLists.txt makes for GTK names it too.
inline constexpr const char* kHoldingInputMethodId = "velmora-test-holding";

// Holding switched on (1) or off (0).
using HoldingInputMethodHold = void (*)(int on);
inline constexpr const char* kHoldingInputMethodHold = "holding_input_method_hold";
// How many presses it has put back on GDK's queue so far.
using HoldingInputMethodHandedBack = int (*)();
inline constexpr const char* kHoldingInputMethodHandedBack = "holding_input_method_handed_back";

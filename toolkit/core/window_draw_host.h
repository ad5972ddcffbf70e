// The draw host of the window table: answers the graphics layer's questions about managed
// windows (toolkit/graphics/draw_host.h) from their WindowRecord and ControlRecord.
#pragma once

#include "toolkit/graphics/draw_host.h"

namespace toolkit {

// The one host of the process, reading WindowTable::global().
DrawHost& window_draw_host();
// Installs window_draw_host() as the graphics layer's host; done by the toolkit's start-up.
void install_window_draw_host();

}  // namespace toolkit

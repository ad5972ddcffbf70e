#include "platform/win/paint_bridge.h"

namespace win::detail {

// Until device contexts and regions exist, painting has no DC and a window region clips nothing.
HDC paint_bridge_begin(HWND, const RECT&) { return 0; }
void paint_bridge_end(HWND, HDC) {}
bool paint_bridge_region_contains(HRGN, POINT) { return true; }
void paint_bridge_release_region(HRGN) {}

}  // namespace win::detail

// The stacking of windows: the top-level windows, top first, with the topmost band
// (WS_EX_TOPMOST) before the rest and owned windows kept above their owner; and each window's
// children, top first (kept in the parent's record).
#pragma once

#include <vector>

#include "platform/win/window.h"

namespace win::detail {

class WindowStacking {
 public:
  const std::vector<HWND>& top_levels() const { return m_top_levels; }
  // The top-level windows `owner` owns, top first.
  std::vector<HWND> owned_windows(HWND owner) const;

  // Puts a window in its place: HWND_TOP or HWND_BOTTOM of its band, after a window, or (for
  // top-level windows) into or out of the topmost band with HWND_TOPMOST and HWND_NOTOPMOST,
  // which set or clear WS_EX_TOPMOST. HWND_BOTTOM also leaves the topmost band.
  void insert(Window& w, HWND insert_after);
  void remove(Window& w);
  // Moves the windows `owner` owns (and theirs) above it, within their band.
  void bring_owned_above(HWND owner);

 private:
  std::vector<HWND> m_top_levels;
};

}  // namespace win::detail

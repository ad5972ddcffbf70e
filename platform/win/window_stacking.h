// The stacking of windows: the top-level windows, top first, with the topmost band
// (WS_EX_TOPMOST) before the rest and owned windows kept above their owner; and each window's
// children, top first (kept in the parent's record).
#pragma once

#include <utility>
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
  // which set or clear WS_EX_TOPMOST. HWND_BOTTOM also leaves the topmost band. A window that
  // leaves it with HWND_NOTOPMOST takes its owners and the windows it owns (and theirs) out of
  // it too, its owners below it; one that enters it takes the windows it owns along when they
  // are next brought above it (bring_owned_above).
  void insert(Window& w, HWND insert_after);
  void remove(Window& w);
  // Keeps the windows `owner` owns (and theirs) above it: those beneath it come to the top of
  // their band, in the order they had, and a topmost owner's owned windows join the topmost band.
  void bring_owned_above(HWND owner);
  // The windows that changed band along with another one since the last call: their mirrors are
  // told before the stacking is.
  std::vector<HWND> take_band_changes() { return std::exchange(m_band_changes, {}); }

 private:
  // Puts a top-level window in its place within the band its WS_EX_TOPMOST says.
  void place_in_band(Window& w, HWND insert_after);
  // The windows `owner` owns, and theirs, leave the topmost band.
  void owned_leave_topmost_band(HWND owner);

  // Leaves or joins the topmost band along with another window.
  void change_band(Window& w, bool topmost);

  std::vector<HWND> m_top_levels;
  std::vector<HWND> m_band_changes;
};

}  // namespace win::detail

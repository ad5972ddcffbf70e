/*
 * Keeps top-level windows in one list and children in each parent's own list. For a top-level
 * window, insert settles the WS_EX_TOPMOST bit first, and place_in_band then reads that bit to
 * find the range of the list the window may stand in. Windows that change band because of another
 * one go through change_band, which also notes them for take_band_changes. Since insert can leave
 * a window above those it owns, bring_owned_above has to follow to lift them over it again.
 */
#include "platform/win/window_stacking.h"

#include <algorithm>

#include "platform/win/window_manager.h"

namespace win::detail {

namespace {
WindowManager& wm() { return WindowManager::instance(); }
bool is_topmost(const Window& w) { return (w.ex_style & WS_EX_TOPMOST) != 0; }
}  // namespace

// Returns a separate list, so callers can reorder m_top_levels while they walk the result.
std::vector<HWND> WindowStacking::owned_windows(HWND owner) const {
  std::vector<HWND> out;
  for (HWND h : m_top_levels) {
    auto w = wm().find(h);
    if (w && w->owner == owner) out.push_back(h);
  }
  return out;
}

void WindowStacking::remove(Window& w) {
  if (w.is_child()) {
    if (auto p = wm().find(w.parent)) std::erase(p->children, w.hwnd);
  } else {
    std::erase(m_top_levels, w.hwnd);
  }
}

void WindowStacking::insert(Window& w, HWND insert_after) {
  if (w.is_child()) {
    auto p = wm().find(w.parent);
    if (!p) return;
    auto& list = p->children;
    // Removed before the search, so the child is never listed twice. An insert_after that is no
    // sibling, or is the child itself, is not found and the child goes to the top.
    std::erase(list, w.hwnd);
    if (insert_after == HWND_BOTTOM) {
      list.push_back(w.hwnd);
    } else if (auto it = std::find(list.begin(), list.end(), insert_after);
               insert_after != HWND_TOP && it != list.end()) {
      list.insert(it + 1, w.hwnd);
    } else {
      list.insert(list.begin(), w.hwnd);
    }
    return;
  }
  if (insert_after == HWND_NOTOPMOST) {
    // Its owners go with it, each below the window it owns: the farthest first, at the top of the
    // band, the nearest last.
    std::vector<std::shared_ptr<Window>> owners;
    for (auto o = wm().find(w.owner); o; o = wm().find(o->owner)) {
      if (is_topmost(*o)) owners.push_back(o);
    }
    for (auto it = owners.rbegin(); it != owners.rend(); ++it) change_band(**it, false);
    owned_leave_topmost_band(w.hwnd);
  }
  if (insert_after == HWND_TOPMOST) w.ex_style |= WS_EX_TOPMOST;
  if (insert_after == HWND_NOTOPMOST || insert_after == HWND_BOTTOM) w.ex_style &= ~WS_EX_TOPMOST;
  place_in_band(w, insert_after);
}

void WindowStacking::place_in_band(Window& w, HWND insert_after) {
  // Erased before the iterators below are taken, since erasing would invalidate them.
  std::erase(m_top_levels, w.hwnd);
  bool topmost = is_topmost(w);
  // The band of the window: topmost windows first, then the rest.
  auto band_begin = m_top_levels.begin();
  auto band_end = m_top_levels.begin();
  // For [A, B, C, D] with A and B topmost, a topmost window gets positions 0 to 2 and any other
  // gets 2 to 4.
  while (band_end != m_top_levels.end()) {
    auto other = wm().find(*band_end);
    bool other_top = other && is_topmost(*other);
    if (topmost && !other_top) break;
    if (!topmost && other_top) band_begin = band_end + 1;
    ++band_end;
  }
  auto pos = band_begin;
  if (insert_after == HWND_BOTTOM) {
    pos = band_end;
  } else if (insert_after != HWND_TOP && insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST) {
    // A window outside the band is not found, which leaves pos at the top of the band.
    auto it = std::find(band_begin, band_end, insert_after);
    if (it != band_end) pos = it + 1;
  }
  m_top_levels.insert(pos, w.hwnd);
}

void WindowStacking::owned_leave_topmost_band(HWND owner) {
  for (HWND owned : owned_windows(owner)) {
    auto o = wm().find(owned);
    if (!o) continue;
    if (is_topmost(*o)) change_band(*o, false);
    // Descends even if this window was not topmost, as one it owns may be.
    owned_leave_topmost_band(owned);
  }
}

void WindowStacking::change_band(Window& w, bool topmost) {
  if (topmost) {
    w.ex_style |= WS_EX_TOPMOST;
  } else {
    w.ex_style &= ~WS_EX_TOPMOST;
  }
  place_in_band(w, HWND_TOP);
  if (std::find(m_band_changes.begin(), m_band_changes.end(), w.hwnd) == m_band_changes.end()) {
    m_band_changes.push_back(w.hwnd);
  }
}

// Owned windows stay above their owner, as Windows keeps them, and a topmost window's owned
// windows are topmost too.
void WindowStacking::bring_owned_above(HWND owner) {
  const std::vector<HWND> owned_top_first = owned_windows(owner);
  // From the lowest up: each one brought to the top lands above the ones brought before it.
  for (auto it = owned_top_first.rbegin(); it != owned_top_first.rend(); ++it) {
    const HWND owned = *it;
    auto o = wm().find(owned);
    auto ow = wm().find(owner);
    if (!o || !ow) continue;
    const bool joins_band = is_topmost(*ow) && !is_topmost(*o);
    // Looked up anew each round, because every move shifts the list. With [O, a, b], where O owns
    // both, b moves first to give [b, O, a], then a to give [a, b, O].
    auto pos_owner = std::find(m_top_levels.begin(), m_top_levels.end(), owner);
    auto pos_owned = std::find(m_top_levels.begin(), m_top_levels.end(), owned);
    if (joins_band || pos_owned > pos_owner) {
      if (joins_band) {
        change_band(*o, true);
      } else {
        place_in_band(*o, HWND_TOP);
      }
      // The windows it owns may now lie beneath it.
      bring_owned_above(owned);
    }
  }
}

}  // namespace win::detail

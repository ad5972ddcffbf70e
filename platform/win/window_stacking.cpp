#include "platform/win/window_stacking.h"

#include <algorithm>

#include "platform/win/window_manager.h"

namespace win::detail {

namespace {
WindowManager& wm() { return WindowManager::instance(); }
bool is_topmost(const Window& w) { return (w.ex_style & WS_EX_TOPMOST) != 0; }
}  // namespace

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
  std::erase(m_top_levels, w.hwnd);
  if (insert_after == HWND_TOPMOST) w.ex_style |= WS_EX_TOPMOST;
  if (insert_after == HWND_NOTOPMOST || insert_after == HWND_BOTTOM) w.ex_style &= ~WS_EX_TOPMOST;
  bool topmost = is_topmost(w);
  // The band of the window: topmost windows first, then the rest.
  auto band_begin = m_top_levels.begin();
  auto band_end = m_top_levels.begin();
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
    auto it = std::find(band_begin, band_end, insert_after);
    if (it != band_end) pos = it + 1;
  }
  m_top_levels.insert(pos, w.hwnd);
}

// Owned windows stay above their owner, as Windows keeps them.
void WindowStacking::bring_owned_above(HWND owner) {
  for (HWND owned : owned_windows(owner)) {
    auto o = wm().find(owned);
    auto ow = wm().find(owner);
    if (!o || !ow) continue;
    auto pos_owner = std::find(m_top_levels.begin(), m_top_levels.end(), owner);
    auto pos_owned = std::find(m_top_levels.begin(), m_top_levels.end(), owned);
    if (pos_owned > pos_owner && is_topmost(*o) == is_topmost(*ow)) {
      insert(*o, HWND_TOP);
      bring_owned_above(owned);
    }
  }
}

}  // namespace win::detail

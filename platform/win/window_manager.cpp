#include "platform/win/window_manager.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "platform/display/backend.h"
#include "platform/win/codepage.h"
#include "platform/win/gdi_detail.h"
#include "platform/win/handles.h"
#include "platform/win/kernel.h"
#include "platform/win/paint_bridge.h"

namespace win::detail {

namespace {

constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;


bool rect_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT rect_union(const RECT& a, const RECT& b) {
  if (rect_empty(a)) return b;
  if (rect_empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool is_long_index(int index) {
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWL_WNDPROC:
    case GWL_HINSTANCE:
    case GWL_HWNDPARENT:
    case GWL_ID:
    case GWL_USERDATA: return true;
    default: return false;
  }
}

RECT rect_intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return rect_empty(r) ? RECT{} : r;
}

}  // namespace

DWORD current_thread_id() {
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

WindowManager& WindowManager::instance() {
  static WindowManager* wm = new WindowManager();  // lives to the end: threads may still post
  return *wm;
}

std::shared_ptr<Window> WindowManager::find(HWND hwnd) const {
  return handle_find<Window>(hwnd, HandleKind::Window);
}

bool WindowManager::is_ui_thread() const {
  DWORD ui = m_ui_thread.load();
  // Before the first window any thread may become it, but a thread started by CreateThread only
  // by making a window (see backend()).
  if (ui == 0) return !started_by_create_thread();
  return ui == current_thread_id();
}

display::Backend* WindowManager::backend(bool creating_window) {
  DWORD expected = 0;
  DWORD me = current_thread_id();
  // A worker that looks at its messages before any window exists (a timer runner's message
  // wait) would otherwise take the display from the thread that goes on to make the windows.
  if (!creating_window && !is_ui_thread()) return nullptr;
  if (!m_ui_thread.compare_exchange_strong(expected, me) && expected != me) return nullptr;
  return &display::backend();
}

// --- Creation and destruction --------------------------------------------------------------------

HWND WindowManager::create(DWORD ex_style, const char* class_name, const char* title, DWORD style,
                           int x, int y, int width, int height, HWND parent, HMENU menu,
                           HINSTANCE instance, void* param) {
  auto cls = m_classes.find(class_name, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return 0;
  }
  auto parent_window = find(parent);
  if ((style & WS_CHILD) && !parent_window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  backend(true);  // the creating thread is the user-interface thread

  auto w = std::make_shared<Window>();
  w->window_class = cls;
  w->proc = cls->proc;
  w->ex_style = ex_style;
  // Shown at the end, as ShowWindow would; minimized or maximized after WM_CREATE.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->instance = instance;
  w->thread_id = current_thread_id();
  w->text = title ? title : "";
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = static_cast<LONG>(menu);
  } else if (parent_window) {
    // The owner of a top-level window is always a top-level window.
    HWND root = parent;
    while (auto p = find(root)) {
      if (!p->is_child()) break;
      root = p->parent;
    }
    w->owner = root;
    // Owned windows stay above their owner: a topmost window's are topmost too.
    if (auto owner = find(root); owner && (owner->ex_style & WS_EX_TOPMOST)) w->ex_style |= WS_EX_TOPMOST;
  }
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->restored_rect = w->rect;
  w->hwnd = handle_insert(HandleKind::Window, w);
  HWND hwnd = w->hwnd;
  cls->window_count++;
  m_stacking.insert(*w, HWND_TOP);
  if (!w->is_child()) {
    if (auto* b = backend()) b->window_created(mirror_state(*w));
    mirror_stacking();
  }

  // The size limits first, for the windows the system asks.
  if (asks_min_max(style)) {
    MINMAXINFO mmi = min_max_info(hwnd);
    if (!find(hwnd)) return 0;
    int cx = std::clamp<int>(w->width(), mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    int cy = std::clamp<int>(w->height(), mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    if (cx != w->width() || cy != w->height()) {
      w->rect.right = w->rect.left + cx;
      w->rect.bottom = w->rect.top + cy;
      w->restored_rect = w->rect;
      mirror(*w, display::kChangePlace);
    }
  }

  CREATESTRUCTA cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = w->rect.left;
  cs.y = w->rect.top;
  cs.cx = w->width();
  cs.cy = w->height();
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // Refused before it was created: only WM_NCDESTROY follows.
    if (find(hwnd)) destroy_tree(hwnd, false);
    return 0;
  }
  calculate_client_area(*w);
  if (!find(hwnd)) return 0;
  if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    destroy(hwnd);
    return 0;
  }
  if (!find(hwnd)) return 0;
  w->created = true;
  // Pop-up and child windows learn their size and place at once; an overlapped window when it
  // is first shown.
  if (style & (WS_POPUP | WS_CHILD)) {
    send_size_move(*w);
    if (!find(hwnd)) return 0;
  }
  if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    int state = (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOWMAXIMIZED;
    RECT target = w->rect;
    if (state == SW_SHOWMAXIMIZED) {
      auto maximized = maximized_rect(hwnd);
      if (!maximized) return 0;
      target = *maximized;
    }
    w->restored_rect = w->rect;
    w->set_show_state(state);
    set_window_pos(hwnd, 0, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (!find(hwnd)) return 0;
  }
  if (style & WS_VISIBLE) show(hwnd, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
  return find(hwnd) ? hwnd : 0;
}

MINMAXINFO WindowManager::min_max_info(HWND hwnd) {
  MINMAXINFO mmi{};
  auto w = find(hwnd);
  if (!w) return mmi;
  RECT area = display::backend().work_area();
  if (w->is_child()) {
    if (auto parent = find(w->parent)) area = parent->client_rect();
  }
  const int border = frame_insets(w->style).left;
  SIZE screen = display::backend().screen_size();
  mmi.ptMaxSize = POINT{area.right - area.left + 2 * border, area.bottom - area.top + 2 * border};
  mmi.ptMaxPosition = POINT{area.left - border, area.top - border};
  mmi.ptMinTrackSize = POINT{0, 0};
  mmi.ptMaxTrackSize = POINT{screen.cx + 12, screen.cy + 12};
  w.reset();
  send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  // A maximum below the minimum gives way to it.
  mmi.ptMaxTrackSize.x = std::max(mmi.ptMaxTrackSize.x, mmi.ptMinTrackSize.x);
  mmi.ptMaxTrackSize.y = std::max(mmi.ptMaxTrackSize.y, mmi.ptMinTrackSize.y);
  return mmi;
}

std::optional<RECT> WindowManager::maximized_rect(HWND hwnd) {
  MINMAXINFO mmi = min_max_info(hwnd);
  if (!find(hwnd)) return std::nullopt;
  return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
              mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

HWND WindowManager::activation_successor(const Window& w) {
  auto owner = find(w.owner);
  return owner && owner->visible() && owner->enabled() && !owner->destroying ? w.owner : 0;
}

void WindowManager::calculate_client_area(Window& w) {
  std::shared_ptr<Window> keep = find(w.hwnd);
  RECT client = w.rect;
  send(w.hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  w.client_insets = RECT{client.left - w.rect.left, client.top - w.rect.top, w.rect.right - client.right,
                         w.rect.bottom - client.bottom};
}

void WindowManager::calculate_client_area(Window& w, const RECT& old_rect, WINDOWPOS* pos) {
  std::shared_ptr<Window> keep = find(w.hwnd);
  NCCALCSIZE_PARAMS params;
  params.rgrc[0] = w.rect;
  params.rgrc[1] = old_rect;
  params.rgrc[2] = RECT{old_rect.left + w.client_insets.left, old_rect.top + w.client_insets.top,
                        old_rect.right - w.client_insets.right, old_rect.bottom - w.client_insets.bottom};
  params.lppos = pos;
  send(w.hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  const RECT& client = params.rgrc[0];
  w.client_insets = RECT{client.left - w.rect.left, client.top - w.rect.top, w.rect.right - client.right,
                         w.rect.bottom - client.bottom};
}

void WindowManager::send_size_move(Window& w) {
  w.size_move_sent = true;
  HWND hwnd = w.hwnd;
  RECT client = w.client_rect();
  WPARAM kind = w.show_state() == SW_SHOWMAXIMIZED   ? SIZE_MAXIMIZED
                : w.show_state() == SW_SHOWMINIMIZED ? SIZE_MINIMIZED
                                                      : SIZE_RESTORED;
  send(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  auto alive = find(hwnd);
  if (!alive) return;
  send(hwnd, WM_MOVE, 0, MAKELPARAM(alive->rect.left + alive->client_insets.left, alive->rect.top + alive->client_insets.top));
}

bool WindowManager::destroy(HWND hwnd) {
  auto w = find(hwnd);
  if (!w || w->destroying) return false;
  w->destroying = true;
  const bool child = w->is_child();
  const HWND parent = child ? w->parent : 0;
  // Hidden first: a child as ShowWindow hides it (WM_SHOWWINDOW, the focus back to its parent),
  // a top-level window without WM_SHOWWINDOW and without activating anything.
  if (w->visible()) {
    if (child) {
      show(hwnd, SW_HIDE);
    } else {
      set_window_pos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    w = find(hwnd);
    if (!w) return true;
  }
  // Owned windows go first, whole.
  for (HWND owned : m_stacking.owned_windows(hwnd)) destroy(owned);
  if (m_active == hwnd) set_active(activation_successor(*w), false);
  if (is_descendant(hwnd, m_focus)) set_focus(parent != 0 && find(parent) ? parent : 0);
  if (is_descendant(hwnd, m_capture)) release_capture();
  destroy_tree(hwnd);
  return true;
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void WindowManager::destroy_tree(HWND hwnd, bool send_destroy) {
  auto w = find(hwnd);
  if (!w) return;
  w->destroying = true;
  if (send_destroy) send(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children = w->children;
  for (HWND child : children) destroy_tree(child, send_destroy);
  send(hwnd, WM_NCDESTROY, 0, 0);

  m_stacking.remove(*w);
  m_timers.remove_window(hwnd);
  m_input.forget_window(hwnd);
  m_messages.queue_of(w->thread_id)->remove_window(hwnd);
  if (m_focus == hwnd) m_focus = 0;
  if (m_active == hwnd) m_active = 0;
  if (m_capture == hwnd) m_capture = 0;
  if (w->region) paint_bridge_release_region(w->region);
  w->region = 0;
  w->window_class->window_count--;
  bool top_level = !w->is_child();
  handle_erase(hwnd, HandleKind::Window);
  if (top_level) {
    if (auto* b = display::backend_if_created(); b && is_ui_thread()) b->window_destroyed(hwnd);
  } else if (auto parent = find(w->parent)) {
    present(*parent);
  }
}

bool WindowManager::is_descendant(HWND ancestor, HWND hwnd) const {
  for (HWND h = hwnd; h != 0;) {
    if (h == ancestor) return true;
    auto w = find(h);
    if (!w || !w->is_child()) return false;
    h = w->parent;
  }
  return false;
}

HWND WindowManager::set_parent(HWND child, HWND new_parent) {
  auto w = find(child);
  if (!w) return 0;
  auto p = find(new_parent);
  if (new_parent != 0 && !p) return 0;
  if (new_parent != 0 && is_descendant(child, new_parent)) return 0;
  HWND old = w->is_child() ? w->parent : 0;
  POINT origin = client_origin_on_screen(*w);
  bool was_top = !w->is_child();
  m_stacking.remove(*w);
  if (was_top && p) {
    if (auto* b = backend()) b->window_destroyed(child);
  }
  int dx = origin.x - w->client_insets.left;
  int dy = origin.y - w->client_insets.top;
  int width = w->width();
  int height = w->height();
  if (p) {
    w->style = (w->style | WS_CHILD) & ~WS_POPUP;
    w->parent = new_parent;
    POINT po = client_origin_on_screen(*p);
    dx -= po.x;
    dy -= po.y;
  } else {
    w->style &= ~WS_CHILD;
    w->parent = 0;
  }
  w->rect = RECT{dx, dy, dx + width, dy + height};
  m_stacking.insert(*w, HWND_TOP);
  if (!w->is_child()) {
    if (auto* b = backend()) b->window_created(mirror_state(*w));
    mirror_stacking();
  }
  present(*w);
  return old;
}

// --- Window longs ----------------------------------------------------------------------------------

LONG WindowManager::get_long(HWND hwnd, int index) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    case GWL_WNDPROC: return static_cast<LONG>(w->proc.id());
    case GWL_HINSTANCE: return static_cast<LONG>(w->instance);
    case GWL_HWNDPARENT: return static_cast<LONG>(w->is_child() ? w->parent : w->owner);
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->user_data;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

LONG WindowManager::set_long(HWND hwnd, int index, LONG value) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!is_long_index(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG old = get_long(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      DWORD changed = w->style ^ static_cast<DWORD>(value);
      w->style = static_cast<DWORD>(value);
      if (!w->is_child()) mirror(*w, display::kChangeFlags | ((changed & WS_VISIBLE) ? std::uint32_t{display::kChangeVisible} : 0u));
      break;
    }
    case GWL_EXSTYLE: {
      bool topmost_changed = ((w->ex_style ^ static_cast<DWORD>(value)) & WS_EX_TOPMOST) != 0;
      w->ex_style = static_cast<DWORD>(value);
      if (!w->is_child()) {
        if (topmost_changed) {
          // Into or out of the topmost band as SetWindowPos takes it, the windows it owns along.
          m_stacking.insert(*w, (w->ex_style & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST);
          m_stacking.bring_owned_above(hwnd);
          mirror_stacking();
        }
        mirror(*w, display::kChangeFlags);
      }
      break;
    }
    case GWL_WNDPROC: {
      // No procedure at all is refused as well: the window keeps the one it has.
      WNDPROC proc = WNDPROC::from_id(value);
      if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      if (w->proc && std::find(w->replaced_procs.begin(), w->replaced_procs.end(), w->proc) == w->replaced_procs.end()) {
        w->replaced_procs.push_back(w->proc);
      }
      w->proc = proc;
      break;
    }
    case GWL_HINSTANCE: w->instance = static_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT:
      if (!w->is_child()) {
        HWND owner = static_cast<HWND>(value);
        // An owner that is the window itself or one of the windows it owns would close a loop
        // that no walk up the owners ever leaves: it is refused.
        for (HWND h = owner; h != 0;) {
          if (h == hwnd) return old;
          auto o = find(h);
          h = o ? o->owner : 0;
        }
        w->owner = find(owner) ? owner : 0;
        mirror(*w, display::kChangeOwner);
        if (w->owner != 0) m_stacking.bring_owned_above(w->owner);
        mirror_stacking();
      }
      break;
    case GWL_ID: w->id = value; break;
    case GWL_USERDATA: w->user_data = value; break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

void WindowManager::set_text(Window& w, const std::string& text) {
  w.text = text;
  if (!w.is_child()) mirror(w, display::kChangeTitle);
}

// --- Stacking ----------------------------------------------------------------------------------------

void WindowManager::mirror_stacking() {
  for (HWND h : m_stacking.take_band_changes()) {
    if (auto w = find(h)) mirror(*w, display::kChangeFlags);
  }
  if (!is_ui_thread()) return;
  if (auto* b = display::backend_if_created()) b->restack(m_stacking.top_levels());
}

// --- Geometry ----------------------------------------------------------------------------------------

POINT WindowManager::client_origin_on_screen(const Window& w) const {
  POINT p{w.rect.left + w.client_insets.left, w.rect.top + w.client_insets.top};
  if (w.is_child()) {
    if (auto parent = find(w.parent)) {
      POINT po = client_origin_on_screen(*parent);
      p.x += po.x;
      p.y += po.y;
    }
  }
  return p;
}

RECT WindowManager::screen_rect(const Window& w) const {
  if (!w.is_child()) return w.rect;
  POINT po{0, 0};
  if (auto parent = find(w.parent)) po = client_origin_on_screen(*parent);
  return RECT{w.rect.left + po.x, w.rect.top + po.y, w.rect.right + po.x, w.rect.bottom + po.y};
}

bool WindowManager::is_visible_on_screen(const Window& w) const {
  if (!w.visible()) return false;
  if (!w.is_child()) return true;
  auto parent = find(w.parent);
  return parent && is_visible_on_screen(*parent);
}

bool WindowManager::set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  WINDOWPOS wp{hwnd, insert_after, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->width();
    wp.cy = w->height();
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    w = find(hwnd);
    if (!w) return false;
  }
  flags = wp.flags;
  RECT old_rect = w->rect;
  // A minimized window stays where it is minimized: a new place or size is where a restore puts it.
  RECT& place = (w->style & WS_MINIMIZE) ? w->restored_rect : w->rect;
  if (!(flags & SWP_NOMOVE)) {
    place.right = wp.x + (place.right - place.left);
    place.bottom = wp.y + (place.bottom - place.top);
    place.left = wp.x;
    place.top = wp.y;
  }
  if (!(flags & SWP_NOSIZE)) {
    place.right = place.left + std::max(wp.cx, 0);
    place.bottom = place.top + std::max(wp.cy, 0);
  }
  bool moved = w->rect.left != old_rect.left || w->rect.top != old_rect.top;
  bool sized = w->width() != old_rect.right - old_rect.left || w->height() != old_rect.bottom - old_rect.top;
  if (sized || (flags & SWP_FRAMECHANGED)) {
    calculate_client_area(*w, old_rect, &wp);
    w = find(hwnd);
    if (!w) return false;
  }
  bool was_visible = w->visible();
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    w->style |= WS_VISIBLE;
    w->activate_on_show = !(flags & SWP_NOACTIVATE);
  }
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool restacked = false;
  // Hiding leaves the window where it is in the stacking unless a place is asked for.
  bool keeps_place = (flags & SWP_HIDEWINDOW) && wp.hwndInsertAfter == HWND_TOP;
  if (!(flags & SWP_NOZORDER) && wp.hwndInsertAfter != hwnd && !keeps_place) {
    m_stacking.remove(*w);
    m_stacking.insert(*w, wp.hwndInsertAfter);
    if (!w->is_child()) m_stacking.bring_owned_above(hwnd);
    restacked = true;
  }
  if (!w->is_child()) {
    std::uint32_t changes = 0;
    if (moved || sized) changes |= display::kChangePlace;
    if (was_visible != w->visible()) changes |= display::kChangeVisible;
    if (restacked) changes |= display::kChangeFlags;
    if (changes) mirror(*w, changes);
    if (restacked) mirror_stacking();
  }
  if (sized) {
    paint_image(*w);
    invalidate(*w, nullptr, true);
  }
  if ((flags & SWP_SHOWWINDOW) && !was_visible) invalidate(*w, nullptr, true);
  const bool may_activate = !(flags & SWP_NOACTIVATE) && !w->is_child();
  if (may_activate && w->visible() && !(flags & SWP_HIDEWINDOW)) {
    set_active(hwnd, false);
    w = find(hwnd);
    if (!w) return false;
  }
  // The active window hidden passes activation on once it has heard that it is hidden.
  const bool passes_activation = may_activate && was_visible && !w->visible() && m_active == hwnd;
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->width();
  wp.cy = w->height();
  send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  w = find(hwnd);
  if (!w) return true;
  if (passes_activation && m_active == hwnd && !w->visible()) {
    set_active(activation_successor(*w), false);
    w = find(hwnd);
    if (!w) return true;
  }
  if (w->is_child() && (moved || sized || was_visible != w->visible())) {
    if (auto parent = find(w->parent)) present(*parent);
  }
  return true;
}

bool WindowManager::show(HWND hwnd, int command) {
  auto w = find(hwnd);
  if (!w) return false;
  bool was_visible = w->visible();
  bool activate = true;
  int new_state = w->show_state();
  bool make_visible = true;
  switch (command) {
    case SW_HIDE: make_visible = false; break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: activate = false; break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      new_state = SW_SHOWMINIMIZED;
      activate = false;
      break;
    case SW_SHOWMAXIMIZED: new_state = SW_SHOWMAXIMIZED; break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT: new_state = SW_SHOWNORMAL; break;
    default: break;
  }
  const bool child = w->is_child();
  if (child || (w->ex_style & WS_EX_NOACTIVATE) || !w->enabled()) activate = false;

  if (!make_visible) {
    if (!was_visible) return false;
    send(hwnd, WM_SHOWWINDOW, FALSE, 0);
    w = find(hwnd);
    if (!w) return true;
    // A top-level window is hidden with the flags alone, and activation moves on from it; a
    // child neither activates nor moves in the stacking.
    set_window_pos(hwnd, 0, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | (child ? SWP_NOACTIVATE | SWP_NOZORDER : 0));
    w = find(hwnd);
    if (w && is_descendant(hwnd, m_focus)) {
      // The focus goes back to the parent.
      set_focus(child && find(w->parent) ? w->parent : 0);
    }
    return true;
  }

  if (new_state != w->show_state()) {
    int old_state = w->show_state();
    if (old_state == SW_SHOWNORMAL) w->restored_rect = w->rect;
    RECT target = w->restored_rect;
    if (new_state == SW_SHOWMAXIMIZED) {
      // Asked before anything else: the answer decides the maximized place.
      auto maximized = maximized_rect(hwnd);
      w = find(hwnd);
      if (!maximized || !w) return false;
      target = *maximized;
    }
    w->set_show_state(new_state);
    if (!was_visible) {
      send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!find(hwnd)) return false;
    }
    if (new_state == SW_SHOWMINIMIZED) {
      if (m_active == hwnd) set_active(0, false);
      set_window_pos(hwnd, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (auto alive = find(hwnd)) {
        send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (!alive->is_child()) mirror(*alive, display::kChangeVisible);
      }
      return was_visible;
    }
    SIZE before{w->width(), w->height()};
    set_window_pos(hwnd, 0, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   SWP_SHOWWINDOW | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE) | SWP_FRAMECHANGED);
    if (auto alive = find(hwnd)) {
      if (!alive->is_child()) mirror(*alive, display::kChangeVisible);
      if (!alive->size_move_sent) {
        send_size_move(*alive);
      } else if (before.cx == alive->width() && before.cy == alive->height()) {
        // Back from minimized at the same size: the new state still comes as WM_SIZE.
        RECT client = alive->client_rect();
        send(hwnd, WM_SIZE, new_state == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
             MAKELPARAM(client.right, client.bottom));
      }
    }
    return was_visible;
  }

  if (!was_visible) {
    send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!find(hwnd)) return false;
    set_window_pos(hwnd, 0, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
  } else if (activate && m_active != hwnd) {
    set_active(hwnd, false);
  }
  if (auto alive = find(hwnd); alive && !alive->size_move_sent) send_size_move(*alive);
  return was_visible;
}

bool WindowManager::enable(HWND hwnd, bool on) {
  auto w = find(hwnd);
  if (!w) return false;
  bool was_disabled = !w->enabled();
  if (on == !was_disabled) return was_disabled;
  if (on) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (is_descendant(hwnd, m_focus)) set_focus(0);
    if (m_capture == hwnd) release_capture();
  }
  send(hwnd, WM_ENABLE, on ? TRUE : FALSE, 0);
  if (auto alive = find(hwnd); alive && !alive->is_child()) mirror(*alive, display::kChangeFlags);
  return was_disabled;
}

// --- Activation, focus, capture ------------------------------------------------------------------------

HWND WindowManager::set_active(HWND hwnd, bool by_mouse) {
  HWND top = hwnd;
  while (auto w = find(top)) {
    if (!w->is_child()) break;
    top = w->parent;
  }
  if (hwnd != 0 && !find(top)) return 0;
  HWND old = m_active;
  if (top == old) return old;
  if (old && find(old)) {
    send(old, WM_NCACTIVATE, FALSE, 0);
    send(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(top));
  }
  m_active = top;
  if (top == 0) {
    if (auto* b = display::backend_if_created(); b && is_ui_thread()) b->activation_changed(0);
    if (m_app_active) {
      m_app_active = false;
      for (HWND h : std::vector<HWND>(m_stacking.top_levels())) send(h, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (m_focus) set_focus(0);
    return old;
  }
  if (!m_app_active) {
    m_app_active = true;
    for (HWND h : std::vector<HWND>(m_stacking.top_levels())) send(h, WM_ACTIVATEAPP, TRUE, 0);
  }
  if (auto w = find(top)) {
    m_stacking.remove(*w);
    m_stacking.insert(*w, HWND_TOP);
    m_stacking.bring_owned_above(top);
    mirror_stacking();
  }
  send(top, WM_NCACTIVATE, TRUE, 0);
  send(top, WM_ACTIVATE, by_mouse ? WA_CLICKACTIVE : WA_ACTIVE, static_cast<LPARAM>(old));
  if (auto* b = display::backend_if_created(); b && is_ui_thread() && m_active == top) b->activation_changed(top);
  return old;
}

HWND WindowManager::set_focus(HWND hwnd) {
  if (hwnd != 0 && !find(hwnd)) return 0;
  HWND old = m_focus;
  if (hwnd == old) return old;
  if (hwnd) {
    HWND top = hwnd;
    while (auto w = find(top)) {
      if (!w->is_child()) break;
      top = w->parent;
    }
    if (m_active != top) set_active(top, false);
    if (m_focus == hwnd) return old;  // activation already gave it the focus
    if (!find(hwnd)) return 0;
  }
  old = m_focus;
  m_focus = hwnd;
  if (old && find(old)) send(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd), 0);
  if (hwnd && m_focus == hwnd) send(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
  return old;
}

HWND WindowManager::set_capture(HWND hwnd) {
  HWND old = m_capture;
  if (hwnd != 0 && !find(hwnd)) return old;
  m_capture = hwnd;
  if (old && old != hwnd && find(old)) send(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd));
  return old;
}

bool WindowManager::release_capture() {
  HWND old = m_capture;
  m_capture = 0;
  if (old && find(old)) send(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

// --- Painting ------------------------------------------------------------------------------------------

void WindowManager::invalidate(Window& w, const RECT* rect, bool erase) {
  RECT client = w.client_rect();
  RECT r = rect ? rect_intersect(*rect, client) : client;
  if (rect_empty(r)) return;
  const bool was_invalid = w.invalid;
  w.update_rect = w.invalid ? rect_union(w.update_rect, r) : r;
  w.invalid = true;
  w.erase = w.erase || erase;
  // A window that starts needing paint is new to the queue's status.
  if (!was_invalid) m_messages.queue_of(w.thread_id)->note_arrival(QS_PAINT);
  if (w.thread_id != current_thread_id()) m_messages.queue_of(w.thread_id)->wake();
}

void WindowManager::validate(Window& w, const RECT* rect) {
  if (!w.invalid) return;
  if (rect) {
    RECT cut = rect_intersect(*rect, w.update_rect);
    // The update area is kept as one rectangle: a cut that covers it empties it, a cut across a
    // whole side shrinks it, any other cut leaves it.
    if (cut == w.update_rect) {
      w.invalid = false;
    } else if (!rect_empty(cut) && cut.left <= w.update_rect.left && cut.right >= w.update_rect.right) {
      if (cut.top <= w.update_rect.top) w.update_rect.top = cut.bottom;
      else if (cut.bottom >= w.update_rect.bottom) w.update_rect.bottom = cut.top;
    } else if (!rect_empty(cut) && cut.top <= w.update_rect.top && cut.bottom >= w.update_rect.bottom) {
      if (cut.left <= w.update_rect.left) w.update_rect.left = cut.right;
      else if (cut.right >= w.update_rect.right) w.update_rect.right = cut.left;
    }
    if (rect_empty(w.update_rect)) w.invalid = false;
  } else {
    w.invalid = false;
  }
  if (!w.invalid) {
    w.update_rect = RECT{};
    w.erase = false;
  }
}

void WindowManager::update_now(HWND hwnd) {
  auto w = find(hwnd);
  if (!w || !w->invalid || !is_visible_on_screen(*w)) return;
  send(hwnd, WM_PAINT, 0, 0);
}

std::shared_ptr<OwnedImage> WindowManager::paint_image(Window& w) {
  int width = std::max(w.width(), 0);
  int height = std::max(w.height(), 0);
  if (!w.paint_image) {
    w.paint_image = std::make_shared<OwnedImage>(width, height);
  } else if (w.paint_image->width != width || w.paint_image->height != height) {
    // Resized in place, so that DCs holding the image see the new size; the old pixels stay at
    // the top left.
    OwnedImage resized(width, height);
    int cw = std::min(width, w.paint_image->width);
    int ch = std::min(height, w.paint_image->height);
    for (int y = 0; y < ch; ++y) {
      for (int x = 0; x < cw; ++x) resized.at(x, y) = w.paint_image->at(x, y);
    }
    *w.paint_image = std::move(resized);
  }
  return w.paint_image;
}

void WindowManager::present(Window& w, const RECT* changed, std::span<const RECT> parts) {
  if (w.is_child()) {
    if (auto parent = find(w.parent)) present(*parent);
    return;
  }
  if (!is_ui_thread()) return;
  auto* b = display::backend_if_created();
  if (!b) return;
  if (w.ex_style & WS_EX_LAYERED) {
    if (!w.has_layered_image) return;
    const OwnedImage& image = w.layered_image;
    const RECT area = changed ? *changed : RECT{0, 0, image.width, image.height};
    if (changed && !parts.empty()) {
      b->present_parts(w.hwnd, image, w.layered_alpha, area, parts);
    } else {
      b->present(w.hwnd, image, w.layered_alpha, area);
    }
    return;
  }
  auto image = paint_image(w);
  const RECT whole{0, 0, image->width, image->height};
  if (w.children.empty()) {
    b->present(w.hwnd, *image, 255, whole);
    return;
  }
  // Child windows show on top of their parent, each clipped to its parent's client area.
  OwnedImage composed = *image;
  auto draw_children = [&](auto&& self, const Window& parent, POINT parent_origin) -> void {
    RECT clip{parent_origin.x, parent_origin.y, parent_origin.x + parent.client_rect().right,
              parent_origin.y + parent.client_rect().bottom};
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
      auto c = find(*it);
      if (!c || !c->visible() || !c->paint_image) continue;
      POINT at{parent_origin.x + c->rect.left, parent_origin.y + c->rect.top};
      for (int y = 0; y < c->paint_image->height; ++y) {
        int ty = at.y + y;
        if (ty < clip.top || ty >= clip.bottom || ty >= composed.height) continue;
        for (int x = 0; x < c->paint_image->width; ++x) {
          int tx = at.x + x;
          if (tx < clip.left || tx >= clip.right || tx >= composed.width) continue;
          composed.at(tx, ty) = c->paint_image->at(x, y);
        }
      }
      self(self, *c, POINT{at.x + c->client_insets.left, at.y + c->client_insets.top});
    }
  };
  draw_children(draw_children, w, POINT{w.client_insets.left, w.client_insets.top});
  b->present(w.hwnd, composed, 255, whole);
}

bool WindowManager::set_layered_image(HWND hwnd, const POINT* position, const LayeredPush& push) {
  auto w = find(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED) || w->is_child()) return false;
  // The kept image takes the push in place; only a new size makes a new one.
  OwnedImage& image = w->layered_image;
  const int width = static_cast<int>(push.size.cx);
  const int height = static_cast<int>(push.size.cy);
  RECT changed{0, 0, width, height};
  const auto cut = [width, height](const RECT& r) {
    const RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
                 std::min<LONG>(r.bottom, height)};
    return c.left < c.right && c.top < c.bottom ? c : RECT{};
  };
  // The parts of a push of part of the image, each cut to the image; none left is no change.
  std::vector<RECT> parts;
  if (w->has_layered_image && image.width == width && image.height == height) {
    if (push.dirty) changed = cut(*push.dirty);
    for (const RECT& r : push.dirty_parts) {
      if (const RECT c = cut(r); c.left < c.right) parts.push_back(c);
    }
    if (!push.dirty_parts.empty() && parts.empty()) changed = RECT{};
  } else {
    image = OwnedImage(width, height);
  }
  if (parts.empty()) {
    copy_pushed_pixels(push, image, changed);
  } else {
    for (const RECT& r : parts) copy_pushed_pixels(push, image, r);
  }
  // A new constant alpha changes every pixel shown.
  if (w->has_layered_image && w->layered_alpha != push.constant_alpha) {
    changed = RECT{0, 0, width, height};
    parts.clear();
  }
  w->layered_alpha = push.constant_alpha;
  w->has_layered_image = true;
  bool resized = width != w->width() || height != w->height();
  bool moved = position && (position->x != w->rect.left || position->y != w->rect.top);
  if (resized || moved) {
    POINT at = position ? *position : POINT{w->rect.left, w->rect.top};
    set_window_pos(hwnd, 0, at.x, at.y, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | (moved ? 0 : SWP_NOMOVE) | (resized ? 0 : SWP_NOSIZE));
    w = find(hwnd);
    if (!w) return false;
  }
  if (changed.left < changed.right && changed.top < changed.bottom) present(*w, &changed, parts);
  return true;
}

// --- Messages --------------------------------------------------------------------------------------------

LRESULT WindowManager::send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WNDPROC proc = w->proc;  // a copy: subclassing during the call changes the next call only
  w.reset();
  if (!proc) return DefWindowProcA(hwnd, msg, wparam, lparam);
  return proc(hwnd, msg, wparam, lparam);
}

// --- Mirroring --------------------------------------------------------------------------------------------

display::WindowState WindowManager::mirror_state(const Window& w) const {
  display::WindowState s;
  s.hwnd = w.hwnd;
  s.owner = w.owner;
  s.rect = w.rect;
  s.visible = w.visible();
  s.show_state = w.show_state();
  s.topmost = (w.ex_style & WS_EX_TOPMOST) != 0;
  s.layered = (w.ex_style & WS_EX_LAYERED) != 0;
  s.click_through = s.layered && (w.ex_style & WS_EX_TRANSPARENT) != 0;
  s.tool_window = (w.ex_style & WS_EX_TOOLWINDOW) != 0;
  s.no_activate = (w.ex_style & WS_EX_NOACTIVATE) != 0;
  s.enabled = w.enabled();
  s.style = w.style;
  s.ex_style = w.ex_style;
  s.title_utf8 = ansi_to_utf8(w.text);
  s.activate_on_show = w.activate_on_show;
  if (w.region) s.region = region_rects(w.region);
  return s;
}

void WindowManager::mirror(const Window& w, std::uint32_t changes) {
  if (w.is_child() || !is_ui_thread()) return;
  if (auto* b = display::backend_if_created()) b->window_changed(mirror_state(w), changes);
}

}  // namespace win::detail

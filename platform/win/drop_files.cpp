// Files dropped on a window: WM_DROPFILES with an HDROP that lists their names.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/drop_files.h"
#include "platform/win/handles.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace win {

namespace detail {

// Shared through the HDROP handle, which the receiver of WM_DROPFILES gives back with DragFinish.
struct DropObject {
  std::vector<std::string> names;  // code page 936
  POINT point;                     // client coordinates of the drop
  bool in_client = true;
};

bool post_dropped_files(HWND hwnd, POINT screen, std::vector<std::string> names) {
  auto& wm = WindowManager::instance();
  HWND target = hwnd;
  std::shared_ptr<Window> w;
  // Climbs from the window under the drop to the first one that accepts files. The climb ends
  // without a drop at a window that is no child, or when a handle is not found.
  for (w = wm.find(target); w && !w->accept_files; w = wm.find(target)) {
    if (!w->is_child()) return false;
    target = w->parent;
  }
  if (!w) return false;
  auto drop = std::make_shared<DropObject>();
  drop->names = std::move(names);
  POINT origin = wm.client_origin_on_screen(*w);
  // Relative to the accepting window, not to `hwnd`: a drop at (300, 200) on a client origin of
  // (100, 50) becomes (200, 150).
  drop->point = POINT{screen.x - origin.x, screen.y - origin.y};
  RECT client = w->client_rect();
  drop->in_client = drop->point.x >= 0 && drop->point.y >= 0 && drop->point.x < client.right && drop->point.y < client.bottom;
  HDROP h = handle_insert(HandleKind::Drop, drop);
  return wm.messages().post(target, WM_DROPFILES, h, 0);
}

}  // namespace detail

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  auto w = detail::WindowManager::instance().find(hwnd);
  if (!w) return;
  // post_dropped_files reads this flag, not the style bit, so the two must change together.
  w->accept_files = accept != FALSE;
  if (accept) {
    w->ex_style |= WS_EX_ACCEPTFILES;
  } else {
    w->ex_style &= ~WS_EX_ACCEPTFILES;
  }
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) {
  auto d = handle_find<detail::DropObject>(drop, HandleKind::Drop);
  if (!d) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(d->names.size());
  if (index >= d->names.size()) return 0;
  const std::string& name = d->names[index];
  // Without a buffer the result is the length without the terminator; the caller must allocate one
  // byte more.
  if (!buffer || size == 0) return static_cast<UINT>(name.size());
  std::size_t n = std::min<std::size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  auto d = handle_find<detail::DropObject>(drop, HandleKind::Drop);
  if (!d || !point) return FALSE;
  *point = d->point;
  // The point is filled in even for a drop outside the client area; FALSE then tells the two
  // apart.
  return d->in_client ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { handle_erase(drop, HandleKind::Drop); }

}  // namespace win

#include "toolkit/window/window_teardown.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/window_extras.h"

namespace toolkit {

namespace {
std::vector<MethodThunk>& retired() {
  static std::vector<MethodThunk> thunks;
  return thunks;
}
}  // namespace

void retire_thunk(MethodThunk thunk) {
  if (thunk) retired().push_back(std::move(thunk));
}

void free_retired_thunks() { retired().clear(); }

void on_nc_destroy(SkinWindow& window) {
  // Whatever an earlier teardown retired has finished running by now.
  std::vector<MethodThunk> earlier = std::move(retired());
  retired().clear();
  earlier.clear();

  SkinWindowFields& f = window.fields();
  const win::HWND hwnd = f.hwnd;
  win::KillTimer(hwnd, f.fade_timer_id);

  if (f.owner_hwnd != 0) {
    if (get_prop(f.owner_hwnd, PROP_SKINNED) == 1) {
      if (WindowRecord* owner = window_record_of(f.owner_hwnd)) {
        for (EmbeddedWindow& slot : owner->embedded_windows) {
          if (slot.child_hwnd == hwnd) {
            slot.is_free = true;
            break;
          }
        }
      }
    } else if (get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0) {
      win::SendMessageA(f.owner_hwnd, MSG_HOST_CHILD_DESTROYED, 0, static_cast<win::LPARAM>(hwnd));
    }
  }

  // The layers go with the render state below; the compositor frees the images it keeps.
  set_prop(hwnd, PROP_BACKGROUND_DC, 0);
  set_prop(hwnd, PROP_FADE_LAYER, 0);
  release_compositions(hwnd);
  // An adopted window (no class of its own) gets back the procedure it had.
  if (f.class_name.empty() && f.previous_proc != 0) {
    win::SetWindowLongA(hwnd, win::GWL_WNDPROC, static_cast<win::LONG>(f.previous_proc));
  }

  const std::int32_t index = window_index_of(hwnd);
  if (index > 0) {
    if (WindowRecord* record = WindowTable::global().record(index)) {
      // The window procedure's callback is running this very message: it is retired, not freed.
      retire_thunk(record->wndproc_thunk);
      for (ControlThunks& t : record->control_thunks) {
        for (MethodThunk* thunk : {&t.filter, &t.message, &t.timer, &t.animation_timer, &t.aux, &t.paint, &t.event_lookup}) {
          retire_thunk(*thunk);
        }
      }
      record->draw_order.clear();
      record->top_layer.clear();
      record->give_back();
    }
  }

  retire_thunk(f.wndproc_thunk);
  for (CachedThunk& cached : f.thunk_cache) retire_thunk(cached.thunk);
  WindowExtras::forget(window);
  // The rest of this message's handling still tells an adopted window from a created one.
  const std::string class_name = f.class_name;
  f = SkinWindowFields{};
  f.class_name = class_name;
  window.reset();
}

}  // namespace toolkit

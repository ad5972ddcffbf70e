#include "platform/shell/notify_icon.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/display/backend.h"
#include "platform/win/handles.h"
#include "platform/win/input_router.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

// What this process asked to show, by (owner, id), and for which notification area: one that
// came again after the icon was added holds nothing yet, so adding is allowed again.
struct Added {
  unsigned tray_generation = 0;
};

std::map<std::pair<HWND, UINT>, Added>& added() {
  static std::map<std::pair<HWND, UINT>, Added> icons;
  return icons;
}

std::string field_text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// The pixels of an icon (or cursor) handle; null when it has none.
const detail::OwnedImage* icon_image(HICON icon) {
  for (HandleKind kind : {HandleKind::Icon, HandleKind::Cursor}) {
    if (handle_kind(icon) != kind) continue;
    auto object = handle_find<detail::CursorObject>(icon, kind);
    if (object && object->has_image) return &object->image;
  }
  return nullptr;
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  if (!data || data->cbSize < kNotifyIconDataV1Size) return FALSE;
  auto* b = detail::WindowManager::instance().backend();
  if (!b) return FALSE;
  // Icons go with their windows (the back end drops them): forget those of windows gone.
  std::erase_if(added(), [](const auto& entry) { return !IsWindow(entry.first.first); });
  auto key = std::make_pair(data->hWnd, data->uID);
  auto found = added().find(key);
  unsigned generation = display::tray_generation();
  bool present = found != added().end() && found->second.tray_generation == generation;

  if (message == NIM_DELETE) {
    if (found == added().end()) return FALSE;
    added().erase(found);
    b->delete_tray_icon(key.first, key.second);
    return present ? TRUE : FALSE;
  }
  if ((message != NIM_ADD && message != NIM_MODIFY) || !IsWindow(data->hWnd)) return FALSE;
  if ((message == NIM_ADD) == present) return FALSE;

  bool full = data->cbSize >= sizeof(NOTIFYICONDATAA);
  display::TrayIcon icon;
  icon.owner = data->hWnd;
  icon.id = data->uID;
  std::uint32_t changes = 0;
  if (data->uFlags & NIF_MESSAGE) {
    icon.callback_message = data->uCallbackMessage;
    changes |= display::kTrayMessage;
  }
  if (data->uFlags & NIF_ICON) {
    icon.image = icon_image(data->hIcon);
    changes |= display::kTrayImage;
  }
  if (data->uFlags & NIF_TIP) {
    icon.tip = field_text(data->szTip, full ? sizeof data->szTip : 64);
    changes |= display::kTrayTip;
  }
  if ((data->uFlags & NIF_INFO) && full) {
    icon.balloon_title = field_text(data->szInfoTitle, sizeof data->szInfoTitle);
    icon.balloon_text = field_text(data->szInfo, sizeof data->szInfo);
    icon.balloon_timeout_ms = data->uTimeout;
    icon.balloon_kind = data->dwInfoFlags;
    // Adding with an empty balloon shows none; there is nothing to hide yet.
    if (message == NIM_MODIFY || !icon.balloon_text.empty()) changes |= display::kTrayBalloon;
  }
  if (!b->set_tray_icon(icon, changes)) {
    if (message == NIM_ADD) b->delete_tray_icon(icon.owner, icon.id);
    return FALSE;
  }
  added()[key] = Added{generation};
  return TRUE;
}

}  // namespace win

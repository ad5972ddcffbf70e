#include "toolkit/render/window_extras.h"

#include <unordered_map>

#include "toolkit/core/fonts.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/skin_window.h"

namespace toolkit {

namespace {
std::unordered_map<std::int32_t, WindowExtras>& all_extras() {
  static std::unordered_map<std::int32_t, WindowExtras> extras;
  return extras;
}
}  // namespace

WindowExtras& WindowExtras::of(const SkinWindow& window) {
  auto& extras = all_extras();
  auto it = extras.find(window.id());
  if (it == extras.end()) {
    it = extras.emplace(window.id(), WindowExtras{}).first;
    it->second.title_font_face = default_face();
  }
  return it->second;
}

void WindowExtras::forget(const SkinWindow& window) {
  auto& extras = all_extras();
  auto it = extras.find(window.id());
  if (it == extras.end()) return;
  delete_dc(it->second.title_backdrop);
  delete_dc(it->second.picture_dc);
  extras.erase(it);
}

}  // namespace toolkit

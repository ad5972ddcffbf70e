#include "platform/display/screen_capture.h"

#include <cstring>

#include "platform/display/backend.h"
#include "platform/display/gtk/gtk_screen_capture.h"
#include "platform/display/headless/headless.h"

namespace display {

bool screen_is_virtual() { return std::strcmp(backend().name(), "headless") == 0; }

bool save_screen_png(const std::string& path) {
  if (screen_is_virtual()) return headless::save_screenshot_png(path);
  if (std::strcmp(backend().name(), "gtk") == 0) return gtk::save_root_window_png(path);
  return false;
}

}  // namespace display

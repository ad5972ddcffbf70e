#include "platform/display/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace display {

namespace {

std::unique_ptr<Backend>& slot() {
  static std::unique_ptr<Backend> b;
  return b;
}

std::unique_ptr<Backend> choose() {
  const char* asked = std::getenv("VELMORA_DISPLAY");
  const char* x_display = std::getenv("DISPLAY");
  bool want_gtk = asked ? std::strcmp(asked, "gtk") == 0 : (x_display != nullptr && *x_display != '\0');
  if (asked && std::strcmp(asked, "gtk") != 0 && std::strcmp(asked, "headless") != 0) {
    std::fprintf(stderr, "velmora: unknown VELMORA_DISPLAY=%s, using headless\n", asked);
  }
  if (want_gtk) {
    if (auto gtk = create_gtk_backend()) {
      std::fprintf(stderr, "velmora: display back end: gtk\n");
      return gtk;
    }
    std::fprintf(stderr, "velmora: the gtk display back end is not available, using headless\n");
  }
  std::fprintf(stderr, "velmora: display back end: headless\n");
  return create_headless_backend();
}

}  // namespace

Backend& backend() {
  auto& b = slot();
  if (!b) b = choose();
  return *b;
}

Backend* backend_if_created() { return slot().get(); }

}  // namespace display

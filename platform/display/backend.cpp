/*
 * Creates the display back end on first use and keeps it, and answers questions that do not depend
 * on which one runs. backend() fills the slot through choose(), while backend_if_created() only
 * looks into it. The free functions below them work from their arguments alone.
 */
#include "platform/display/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/user.h"

namespace display {

namespace {

std::unique_ptr<Backend>& slot() {
  static std::unique_ptr<Backend> b;
  return b;
}

std::unique_ptr<Backend> choose() {
  const char* asked = std::getenv("VELMORA_DISPLAY");
  const char* x_display = std::getenv("DISPLAY");
  // VELMORA_DISPLAY, when set, overrides DISPLAY: a value other than "gtk", even an empty one,
  // ends in headless.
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

std::vector<Monitor> Backend::monitors() const {
  const SIZE screen = screen_size();
  return {Monitor{RECT{0, 0, screen.cx, screen.cy}, work_area()}};
}

WindowKind window_kind(const WindowState& state) {
  const bool popup = (state.style & win::WS_POPUP) != 0;
  if (state.owner == 0 || !popup || !state.click_through) return WindowKind::Application;
  return state.enabled ? WindowKind::Ornament : WindowKind::OwnerShadow;
}

bool user_sizable(const WindowState& state) {
  return (state.style & (win::WS_THICKFRAME | win::WS_MAXIMIZEBOX)) != 0;
}

std::vector<FileFilter> parse_file_filter(const char* pieces) {
  std::vector<FileFilter> filters;
  if (!pieces) return filters;
  while (*pieces) {
    FileFilter filter;
    filter.name = pieces;
    // The added 1 steps over the NUL, so without a closing empty piece the loop would read past
    // the text.
    pieces += filter.name.size() + 1;
    if (!*pieces) break;  // a name without patterns ends the list
    std::string patterns = pieces;
    pieces += patterns.size() + 1;
    std::size_t start = 0;
    // For "*.png;*.jpg" the cuts are 0 to 5 and 6 to 11; start then becomes 12, past the size of
    // 11, and the loop ends. Empty patterns, as between two semicolons, are dropped.
    while (start <= patterns.size()) {
      std::size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      if (end > start) filter.patterns.push_back(patterns.substr(start, end - start));
      start = end + 1;
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

bool is_openable_link(std::string_view url) {
  auto starts_with = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  if (!starts_with("http://") && !starts_with("https://")) return false;
  for (char c : url) {
    // Where plain char is signed, bytes from 0x80 up would be negative and pass for control
    // characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace display

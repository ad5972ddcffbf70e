/*
 * Implements a desktop that exists only in memory. Window notifications keep a mirror per window
 * in m_windows and the stacking in m_order, presentations fill in the mirror's pixels, and
 * compose() paints the mirrors into one image. In the other direction, wait() hands queued input
 * to the input:: functions one event at a time and polls the wake descriptor only when none is
 * queued. Dialogs take their answers from queues filled beforehand and log what they were asked.
 */
#include "platform/display/headless/headless_backend.h"

#include <poll.h>

#include <algorithm>
#include <utility>

#include "platform/display/headless/headless_keyboard.h"
#include "platform/win/clock.h"

namespace display {

std::unique_ptr<Backend> create_headless_backend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::set_screen(SIZE screen, RECT work_area) {
  set_monitors(screen, {Monitor{RECT{0, 0, screen.cx, screen.cy}, work_area}});
}

void HeadlessBackend::set_monitors(SIZE screen, std::vector<Monitor> monitors) {
  if (monitors.empty()) monitors.push_back(Monitor{RECT{0, 0, screen.cx, screen.cy}, RECT{0, 0, screen.cx, screen.cy}});
  // Setting the same layout again announces nothing.
  if (screen.cx == m_screen.cx && screen.cy == m_screen.cy && monitors == m_monitors) return;
  m_screen = screen;
  m_monitors = std::move(monitors);
  // Called after both members are stored, so code that asks for the screen size or monitors in
  // response sees the new values.
  input::display_changed();
}

void HeadlessBackend::window_created(const WindowState& state) {
  m_windows[state.hwnd].state = state;
  // m_order runs from top to bottom, so a new window starts at the bottom until restack() places
  // it. A handle already listed keeps its place.
  if (std::find(m_order.begin(), m_order.end(), state.hwnd) == m_order.end()) m_order.push_back(state.hwnd);
}

void HeadlessBackend::window_changed(const WindowState& state, std::uint32_t) {
  auto it = m_windows.find(state.hwnd);
  if (it != m_windows.end()) it->second.state = state;
}

void HeadlessBackend::window_destroyed(HWND hwnd) {
  m_windows.erase(hwnd);
  // An icon goes with the window it reports to.
  std::erase_if(m_tray_icons, [hwnd](const HeldTrayIcon& held) { return held.owner == hwnd; });
  // Must go together with the erase from m_windows: compose() looks up each handle of m_order with
  // at(), which throws on a missing one.
  std::erase(m_order, hwnd);
}

void HeadlessBackend::restack(const std::vector<HWND>& top_to_bottom) {
  m_order.clear();
  for (HWND h : top_to_bottom) {
    // Unknown handles are skipped to keep every entry of m_order backed by a mirror. A window left
    // out of the list keeps its mirror but is no longer composed.
    if (m_windows.contains(h)) m_order.push_back(h);
  }
}

void HeadlessBackend::present(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha,
                              const RECT& changed) {
  present_parts(hwnd, image, constant_alpha, changed, {&changed, 1});
}

void HeadlessBackend::present_parts(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha,
                                    const RECT&, std::span<const RECT> parts) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return;
  Mirror& m = it->second;
  // Copying only the parts is enough when the mirror already has the same size and alpha. A first
  // presentation or a resize takes the whole image, so `image` must always be complete, not just
  // its changed areas.
  if (m.image.width == image.width && m.image.height == image.height && m.alpha == constant_alpha) {
    for (const RECT& r : parts) win::detail::copy_image_area(image, m.image, r);
  } else {
    m.image = image;
  }
  m.alpha = constant_alpha;
  if (m_recorded && (*m_recorded == 0 || *m_recorded == hwnd)) {
    // Recorded after the mirror is updated, so the frame holds the full picture even when only
    // parts were copied. The rectangle is the one last given by window_created() or
    // window_changed().
    m_frames.push_back({hwnd, win::Clock::instance().now(), m.state.rect, constant_alpha, m.image});
  }
}

void HeadlessBackend::record_frames(std::optional<HWND> hwnd) {
  m_recorded = hwnd;
  if (hwnd) m_frames.clear();
}

void HeadlessBackend::set_cursor(const CursorImage& cursor) { m_cursor = cursor.shape; }

WaitResult HeadlessBackend::wait(int timeout_ms, int wake_fd) {
  if (!m_input.empty()) {
    // The event is copied and removed before it is dispatched, so a handler that injects more
    // input or enters wait() again does not meet it twice.
    InputEvent e = m_input.front();
    m_input.pop_front();
    // A wheel turned where the pointer is not: the pointer went there first, as a real one must,
    // so the window under it knows what it is over before the turn arrives.
    if (e.kind == InputEvent::Kind::Wheel && (e.point.x != m_pointer.x || e.point.y != m_pointer.y)) {
      input::mouse_move(e.point);
    }
    if (e.kind == InputEvent::Kind::Move || e.kind == InputEvent::Kind::Button || e.kind == InputEvent::Kind::Wheel) {
      // Set before the dispatch below, so pointer_position() already answers with the event's
      // point while it is handled.
      m_pointer = e.point;
    }
    switch (e.kind) {
      case InputEvent::Kind::Move: input::mouse_move(e.point); break;
      case InputEvent::Kind::Button: input::mouse_button(e.point, e.button, e.down); break;
      case InputEvent::Kind::Wheel: input::mouse_wheel(e.point, e.value); break;
      case InputEvent::Kind::Key: {
        // The desktop's own keyboard reads what a press types, with the keys held before it.
        const UINT virtual_key = static_cast<UINT>(e.value);
        input::key(virtual_key, e.down, false, e.down ? headless::typed_on_virtual_keyboard(virtual_key) : 0);
        break;
      }
      case InputEvent::Kind::Character: input::character(static_cast<char32_t>(e.value)); break;
      case InputEvent::Kind::Composition: input::composition_result(e.text); break;
      case InputEvent::Kind::Pick:
        // The exchange empties m_composing before the commit is delivered, so the text cannot be
        // committed twice. With nothing held, the pick is still used up and wait() reports Input.
        if (!m_composing.empty()) input::composition_result(std::exchange(m_composing, {}));
        break;
    }
    return WaitResult::Input;
  }
  pollfd p{wake_fd, POLLIN, 0};
  // A negative timeout waits without limit and 0 returns at once. The descriptor is not read here,
  // so it stays readable until someone drains it. A poll cut short by a signal returns -1 and
  // counts as a timeout.
  int n = ::poll(&p, 1, timeout_ms);
  return n > 0 ? WaitResult::Woken : WaitResult::Timeout;
}

namespace {

// Premultiplied "over" with a constant alpha: dst = src * ca + dst * (1 - srcA * ca).
std::uint32_t blend(std::uint32_t src, std::uint32_t dst, unsigned ca) {
  auto channel = [](std::uint32_t v, int shift) { return (v >> shift) & 0xFFu; };
  unsigned sa = (channel(src, 24) * ca + 127) / 255;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    unsigned s = (channel(src, shift) * ca + 127) / 255;
    unsigned d = channel(dst, shift);
    unsigned v = s + (d * (255 - sa) + 127) / 255;
    // A colour channel larger than its alpha can push the sum past 255; without the limit it would
    // spill into the next channel's bits.
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

}  // namespace

win::detail::OwnedImage HeadlessBackend::compose() const {
  win::detail::OwnedImage screen(m_screen.cx, m_screen.cy);
  std::fill(screen.pixels.begin(), screen.pixels.end(), 0xFF000000u);
  // Painted from the bottom up, so that higher windows blend over the lower ones.
  for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
    const Mirror& m = m_windows.at(*it);
    const WindowState& s = m.state;
    if (!s.visible || s.show_state == 2 /* SW_SHOWMINIMIZED */ || m.image.width == 0) continue;
    // A window's region cuts away what lies outside it.
    auto in_shape = [&s](int x, int y) {
      if (!s.region) return true;
      // The rectangles are relative to the window, with right and bottom excluded. A region that
      // is present but has no rectangles hides the whole window.
      return std::any_of(s.region->begin(), s.region->end(), [x, y](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      });
    };
    for (int y = 0; y < m.image.height; ++y) {
      int sy = s.rect.top + y;
      // Windows may lie partly or wholly off the screen; only pixels that land on it are written.
      if (sy < 0 || sy >= screen.height) continue;
      for (int x = 0; x < m.image.width; ++x) {
        int sx = s.rect.left + x;
        if (sx < 0 || sx >= screen.width || !in_shape(x, y)) continue;
        std::uint32_t src = m.image.at(x, y);
        // Windows that are not layered are opaque, whatever their alpha bytes say.
        if (!s.layered) src |= 0xFF000000u;
        screen.at(sx, sy) = blend(src, screen.at(sx, sy), m.alpha);
      }
    }
  }
  return screen;
}

win::detail::OwnedImage HeadlessBackend::window_image(HWND hwnd) const {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? win::detail::OwnedImage() : it->second.image;
}

std::optional<WindowState> HeadlessBackend::window_state(HWND hwnd) const {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return std::nullopt;
  return it->second.state;
}

bool HeadlessBackend::set_clipboard_text(const std::string& ansi) {
  m_clipboard = ansi;
  return true;
}

void HeadlessBackend::set_caret(HWND hwnd, const RECT& caret) {
  m_caret_window = hwnd;
  m_caret = caret;
}

void HeadlessBackend::end_composition() {
  // Cleared first, so composition_held() is already empty when the commit is delivered. Unlike a
  // pick, ending drops the text unless begin_composition() asked for a commit.
  const std::string held = std::exchange(m_composing, {});
  if (m_commits_as_it_ends && !held.empty()) input::composition_result(held);
}

// Adds or changes: owner and id together identify an icon, and only the fields flagged in
// `changes` are written. Passing kTrayTip alone for a held icon leaves its image, callback and
// balloon as they were.
bool HeadlessBackend::set_tray_icon(const TrayIcon& icon, std::uint32_t changes) {
  if (!m_tray_available) return false;
  auto it = std::find_if(m_tray_icons.begin(), m_tray_icons.end(),
                         [&](const HeldTrayIcon& held) { return held.owner == icon.owner && held.id == icon.id; });
  if (it == m_tray_icons.end()) {
    m_tray_icons.push_back(HeldTrayIcon{icon.owner, icon.id});
    // push_back may move the vector's storage, so the iterator is taken again.
    it = m_tray_icons.end() - 1;
  }
  if (changes & kTrayMessage) it->callback_message = icon.callback_message;
  if (changes & kTrayImage) it->image = icon.image ? *icon.image : win::detail::OwnedImage();
  if (changes & kTrayTip) it->tip = icon.tip;
  if (changes & kTrayBalloon) {
    it->balloon_title = icon.balloon_title;
    it->balloon_text = icon.balloon_text;
    it->balloon_timeout_ms = icon.balloon_timeout_ms;
    it->balloon_kind = icon.balloon_kind;
    // Empty text replaces the held balloon but does not count as one shown.
    if (!icon.balloon_text.empty()) ++it->balloons_shown;
  }
  return true;
}

bool HeadlessBackend::delete_tray_icon(HWND owner, UINT id) {
  return std::erase_if(m_tray_icons, [&](const HeldTrayIcon& held) { return held.owner == owner && held.id == id; }) > 0;
}

std::optional<std::string> HeadlessBackend::choose_file_to_open(const OpenFileRequest& request) {
  // Logged before the answer is looked up, so cancelled dialogs appear among the requests too.
  m_dialogs.file_requests.push_back(request);
  if (m_dialogs.files.empty()) return std::nullopt;  // nothing scripted: the user cancels
  auto answer = m_dialogs.files.front();
  // A queued nullopt uses up its turn: with nullopt and then a path queued, the first dialog is
  // cancelled and the second gets the path.
  m_dialogs.files.pop_front();
  return answer;
}

std::optional<COLORREF> HeadlessBackend::choose_colour(HWND owner, COLORREF initial, std::array<COLORREF, 16>& custom) {
  // The custom colours are copied into the log and the caller's array is left unchanged.
  m_dialogs.colour_requests.push_back(ColourRequest{owner, initial, custom});
  if (m_dialogs.colours.empty()) return std::nullopt;
  auto answer = m_dialogs.colours.front();
  m_dialogs.colours.pop_front();
  return answer;
}

bool HeadlessBackend::open_link(const std::string& ansi_url) {
  // A refused link is not logged, so opened_links() lists accepted ones only.
  if (!is_openable_link(ansi_url)) return false;
  m_dialogs.links.push_back(ansi_url);
  return true;
}

}  // namespace display

// TestControl: the one windowless control of the toolkit tests, shaped as the control base is:
// it binds itself to a window the way a control's creation does (WindowRecord::attach_control: a
// record that names it, the seven callbacks, its place in the drawing order or under its parent),
// paints its layer in one colour, answers the private messages the tests' code paths ask a control
// (its rectangles, the event-handler and custom-draw look-ups, the hit-test flags, the anchored
// moves, keys through its key handlers) and answers 1 to every other message, as the control base
// does. It keeps the messages it
// gets.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/gdi_objects.h"
#include "platform/win/types.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/rect_buffers.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/hit_testing.h"

namespace toolkit::testing {

class TestControl : public UiObject {
 public:
  struct Received {
    win::HWND window;
    win::UINT message;
    win::WPARAM wparam;
    win::LPARAM lparam;
  };

  // The colour its layer is painted in (premultiplied 0xAARRGGBB).
  explicit TestControl(std::uint32_t argb = 0xFFFF0000) : m_colour(argb) {}

  // Binds the control to a managed window under `parent` (0 = the window) and paints its layer;
  // answers its index.
  std::int32_t attach(win::HWND host, win::RECT bounds = {0, 0, 10, 10}, std::int32_t focusable = 1,
                      std::int32_t parent = 0, std::int32_t control_type = 1) {
    WindowRecord* window = window_record_of(host);
    const std::int32_t index = window->attach_control(
        *this, host, window_index_of(host),
        {.control_type = control_type, .bounds = bounds, .parent_index = parent, .focusable = focusable});
    set_key_text("0");
    repaint_layer();
    return index;
  }
  std::int32_t attach(const SkinWindow& window, win::RECT bounds = {0, 0, 10, 10}, std::int32_t focusable = 1,
                      std::int32_t parent = 0) {
    return attach(window.hwnd(), bounds, focusable, parent);
  }

  win::LRESULT window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override {
    m_received.push_back({window, message, wparam, lparam});
    switch (message) {
      case MSG_GET_CLIENT_ORIGIN:
        answer_rect_buffer() = get_bounds();
        return reinterpret_cast<win::LRESULT>(&answer_rect_buffer());
      case MSG_GET_LOCAL_RECT:
        answer_rect_buffer() = get_local_bounds();
        return reinterpret_cast<win::LRESULT>(&answer_rect_buffer());
      case MSG_CHILD_CREATED:
        add_child(value(wparam));
        return 1;
      case MSG_GET_EVENT_HANDLER:
        return get_event_handler(static_cast<std::int32_t>(wparam)).id();
      case MSG_CUSTOM_DRAW:
        return answer_custom_draw_message(window, wparam, lparam);
      case MSG_GET_SELF:
        return id();
      case MSG_GET_CLICK_THROUGH:
        return m_click_through;
      case MSG_PIXEL_HIT_TEST:
        if (lparam == 1) return m_pixel_test;
        m_pixel_test = wparam == 1 ? 1 : 0;
        return 1;
      case MSG_SET_LEFT: move_to(value(wparam), get_y()); return 1;
      case MSG_SET_TOP: move_to(get_x(), value(wparam)); return 1;
      case MSG_SET_WIDTH: set_geometry({.width = value(wparam)}); return 1;
      case MSG_SET_HEIGHT: set_geometry({.height = value(wparam)}); return 1;
      // Keys answer the key handler's result, 1 without a handler.
      case win::WM_KEYDOWN:
      case win::WM_SYSKEYDOWN:
        return fire_event(*this, EVENT_KEY_DOWN, window, wparam, lparam, event_key_state()).value_or(1);
      case win::WM_KEYUP:
      case win::WM_SYSKEYUP:
        return fire_event(*this, EVENT_KEY_UP, window, wparam, lparam, event_key_state()).value_or(1);
      default:
        return 1;
    }
  }

  void paint(PaintReason) override {
    ++m_paints;
    repaint_layer();
  }

  // The control classes' own setter of the destroyed handler.
  void set_destroyed_handler(const support::Routine& routine) { store_handler(EVENT_DESTROYED, routine); }

  void set_colour(std::uint32_t argb) {
    m_colour = argb;
    repaint_layer();
  }
  // A new layer of the control's size in its colour.
  void repaint_layer() {
    ControlRecord* c = record();
    if (c == nullptr) return;
    delete_dc(c->layer_dc);
    c->layer_dc = create_memory_dc({0, 0, c->bounds.right - c->bounds.left, c->bounds.bottom - c->bounds.top});
    if (auto context = win::detail::find_dc(c->layer_dc)) {
      win::detail::PixelBuffer pixels = context->buffer();
      for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) pixels.at(x, y) = m_colour;
      }
    }
  }

  ControlRecord* record() const { return control_record(); }
  std::int32_t index() const { return get_index(); }
  int paints() const { return m_paints; }

  const std::vector<Received>& received() const { return m_received; }
  std::vector<win::UINT> messages() const {
    std::vector<win::UINT> out;
    for (const Received& r : m_received) out.push_back(r.message);
    return out;
  }
  bool got(win::UINT message) const {
    for (const Received& r : m_received) {
      if (r.message == message) return true;
    }
    return false;
  }
  void forget() { m_received.clear(); }

  void set_click_through(std::int32_t v) { m_click_through = v; }
  void set_pixel_test(std::int32_t v) { m_pixel_test = v; }

 private:
  static std::int32_t value(win::WPARAM w) { return static_cast<std::int32_t>(w); }
  // A move keeps the size; the position relative to the parent follows.
  void move_to(std::int32_t x, std::int32_t y) {
    const win::RECT at = get_bounds();
    set_geometry({.x = x, .y = y, .left = left() + x - at.left, .top = top() + y - at.top});
  }

  std::uint32_t m_colour;
  int m_paints = 0;
  std::vector<Received> m_received;
  std::int32_t m_click_through = 0;
  std::int32_t m_pixel_test = 0;
};

}  // namespace toolkit::testing

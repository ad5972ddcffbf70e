// A fixture for the text box's editing, selection, input and property tests: one shown window on
// the headless display and the virtual clock with a text box on it, the box focused, and real
// injected keys, characters, input-method results and mouse; the box's paragraphs and the events
// it fired read back.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/codepage.h"
#include "platform/win/user.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/text_edit.h"

namespace toolkit::testing {

class TextEditSession : public ControlsTest {
 protected:
  ~TextEditSession() override {
    // Routines of a test may hold its locals: drop them before the box goes.
    for (TextEdit* e : {&edit, &other}) drop_events(*e);
    for (TextEdit& e : m_boxes) drop_events(e);
  }
  static void drop_events(TextEdit& e) {
    e.set_change_event({});
    e.set_selection_event({});
    e.set_char_event({});
    e.set_number_event({});
    e.set_wheel_event({});
    e.set_scroll_event({});
    e.set_key_event({});
  }

  // A 400 x 300 window with the box at (20, 20), focused, its events logged.
  void open(TextEdit::CreateOptions options = {}) {
    open_window(400, 300);
    create_box(edit, options);
  }
  void open_multi_line(TextEdit::CreateOptions options = {}) {
    options.multi_line = true;
    open(options);
  }
  // A further box on the open window in the same place, the box before it destroyed; focused, its
  // events logged. For tables of cases.
  TextEdit& fresh_box(TextEdit::CreateOptions options = {}) {
    if (m_box->get_index() > 0) m_box->destroy();
    return create_box(m_boxes.emplace_back(), options);
  }
  TextEdit& create_box(TextEdit& box, TextEdit::CreateOptions options) {
    if (!options.place.width) options.place = {.left = 20, .top = 20, .width = 300, .height = 120};
    m_box = &box;
    box.create(m_hwnd, options);
    focus();
    log_events();
    return box;
  }
  void focus() {
    m_box->set_focus();
    display::headless::pump_messages();
  }
  // The change, selection, character and number events as "change", "select 1 0 1 3", ...
  void log_events() {
    m_box->set_change_event(logger("change"));
    m_box->set_selection_event(logger("select"));
    m_box->set_number_event(logger("number"));
  }
  // The logged events without the window handle and the control index.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    const std::string prefix = " w " + std::to_string(m_box->get_index());
    for (std::string line : take_log()) {
      if (const std::size_t at = line.find(prefix); at != std::string::npos) line.erase(at, prefix.size());
      out.push_back(line);
    }
    return out;
  }

  // Typed characters, one injected character each, carried out at once. (Texts of the tests are
  // code page 936, as every narrow literal of the program.)
  static void type(const std::string& text) {
    for (const char16_t unit : win::to_utf16(text)) {
      display::headless::inject_character(unit);
      display::headless::pump_messages();
    }
  }
  // An input method's committed text, carried out at once.
  static void compose(const std::string& text) {
    display::headless::inject_composition(win::ansi_to_utf8(text));
    display::headless::pump_messages();
  }
  // A key pressed and released, with modifier keys held around it.
  static void tap(win::UINT key, std::initializer_list<win::UINT> held = {}) {
    for (const win::UINT h : held) ControlsTest::key(h, true);
    ControlsTest::key(key, true);
    ControlsTest::key(key, false);
    for (const win::UINT h : held) ControlsTest::key(h, false);
  }
  static void tap_times(win::UINT key, int times, std::initializer_list<win::UINT> held = {}) {
    for (const win::UINT h : held) ControlsTest::key(h, true);
    for (int i = 0; i < times; ++i) {
      ControlsTest::key(key, true);
      ControlsTest::key(key, false);
    }
    for (const win::UINT h : held) ControlsTest::key(h, false);
  }

  // A wheel turn over a client point of the window, the mouse moved there first.
  void wheel(int x, int y, int delta) {
    mouse_to(x, y);
    display::headless::inject_mouse_wheel(screen(m_hwnd, x, y), delta);
    display::headless::pump_messages();
  }

  // The box's paragraphs as code-page-936 texts.
  std::vector<std::string> paragraphs() const {
    std::vector<std::string> out;
    for (std::int32_t p = 1; p <= m_box->paragraph_count(); ++p) out.push_back(m_box->paragraph_text(p));
    return out;
  }
  // Pixels of the box's layer in its selection colour, where nothing is drawn over the highlight.
  static int highlighted(TextEdit& box) {
    const std::uint32_t c = static_cast<std::uint32_t>(box.selection_colour());
    const std::uint32_t argb = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    int count = 0;
    for (int y = 0; y < box.height(); ++y) {
      for (int x = 0; x < box.width(); ++x) count += layer_pixel(box, x, y) == argb ? 1 : 0;
    }
    return count;
  }
  // The caret as (paragraph, index).
  TextIndex caret_at() const { return m_box->caret_index().value_or(TextIndex{}); }

  // The window point of the middle of character k's left (edge 0) or right (edge 1) side on line l
  // of paragraph p, as the box lays it out.
  win::POINT point_at(std::int32_t p, std::int32_t l, std::int32_t k, std::int32_t edge) const {
    const TextRect line = m_box->line_rect(p, l);
    const std::int32_t x = k == 0 ? line.left : m_box->char_x(p, l, k, edge);
    return {m_box->get_x() + x, m_box->get_y() + (line.top + line.bottom) / 2};
  }

  static constexpr win::UINT VK_BACK = 0x08;
  static constexpr win::UINT VK_RETURN = 0x0D;
  static constexpr win::UINT VK_SHIFT = 0x10;
  static constexpr win::UINT VK_CONTROL = 0x11;
  static constexpr win::UINT VK_END = 0x23;
  static constexpr win::UINT VK_HOME = 0x24;
  static constexpr win::UINT VK_LEFT = 0x25;
  static constexpr win::UINT VK_UP = 0x26;
  static constexpr win::UINT VK_RIGHT = 0x27;
  static constexpr win::UINT VK_DOWN = 0x28;
  static constexpr win::UINT VK_DELETE = 0x2E;

  TextEdit edit;
  TextEdit other;

 private:
  // The boxes of fresh_box, and the box that the helpers read.
  std::deque<TextEdit> m_boxes;
  TextEdit* m_box = &edit;
};

}  // namespace toolkit::testing

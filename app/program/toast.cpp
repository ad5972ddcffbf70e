#include "app/program/toast.h"

#include <string>

#include "app/program/dialog_parts.h"
#include "app/program/program_values.h"
#include "app/program/sketch.h"
#include "platform/win/user.h"
#include "support/threads.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

// The panel, the margin around it and the sign.
constexpr int PANEL_MARGIN = 16;
constexpr float PANEL_CORNER = 20.0F;
constexpr gdip::ARGB PANEL_COLOUR = 0xBF000000;  // black at alpha 191
constexpr int SOFT_EDGE_STEPS = 6;
constexpr gdip::ARGB SIGN_ORANGE = 0xFFF5901E;
constexpr gdip::ARGB SIGN_WHITE = 0xFFFFFFFF;
constexpr int ICON_SIZE = 25;

constexpr std::int32_t TOAST_TEXT_COLOUR = 0xFFFFFF;
constexpr std::int32_t TOAST_FONT_SIZE = 15;
constexpr std::int32_t TOAST_FONT_BOLD = 1;

// A window being closed is gone after its hide effect; this long at most is waited for it before
// a new toast is built.
constexpr int GONE_POLL_MS = 10;
constexpr int GONE_POLLS = 100;

// The toast's background: a black rounded panel at alpha 191 in a transparent margin, with a
// faint soft edge fading out into the margin.
toolkit::Bytes draw_background() {
  Sketch d(TOAST_WIDTH, TOAST_HEIGHT);
  const auto margin = static_cast<float>(PANEL_MARGIN);
  const float w = static_cast<float>(TOAST_WIDTH) - 2 * margin;
  const float h = static_cast<float>(TOAST_HEIGHT) - 2 * margin;
  for (int step = SOFT_EDGE_STEPS; step >= 1; --step) {
    const auto grow = static_cast<float>(step);
    const auto alpha = static_cast<gdip::ARGB>(6 * (SOFT_EDGE_STEPS + 1 - step));
    d.rounded(margin - grow, margin - grow, w + 2 * grow, h + 2 * grow, PANEL_CORNER + 2 * grow, alpha << 24);
  }
  d.rounded(margin, margin, w, h, PANEL_CORNER, PANEL_COLOUR);
  return d.png();
}

// The warning sign: an orange triangle with a white exclamation mark.
toolkit::Bytes draw_warning_icon() {
  Sketch d(ICON_SIZE, ICON_SIZE);
  d.polygon({{12.5F, 1.0F}, {24.0F, 23.5F}, {1.0F, 23.5F}}, SIGN_ORANGE);
  d.rounded(11.25F, 8.0F, 2.5F, 9.0F, 2.0F, SIGN_WHITE);
  d.rounded(11.25F, 18.5F, 2.5F, 2.5F, 2.0F, SIGN_WHITE);
  return d.png();
}

// Drawn once, when the first toast shows (the graphics library runs by then).
const toolkit::Bytes& background_image() {
  static const toolkit::Bytes image = draw_background();
  return image;
}
const toolkit::Bytes& warning_icon() {
  static const toolkit::Bytes image = draw_warning_icon();
  return image;
}

// Lets a toast window that has been told to close go (its close request is handled and its hide
// effect played), for a bounded time.
void let_closing_window_go(win::HWND window) {
  support::process_pending_messages();
  for (int poll = 0; poll < GONE_POLLS && win::IsWindow(window) != 0; ++poll) support::delay_pumping(GONE_POLL_MS);
}

}  // namespace

Toast::Toast(const ProgramConstants& constants) : m_constants(constants) {}

Toast::~Toast() {
  if (m_soon_timer != 0) win::KillTimer(0, m_soon_timer);
  destroy_remaining_window(window);
}

void Toast::show_soon(std::string_view text) {
  m_soon_text = text;
  if (m_soon_timer != 0) return;
  m_soon_timer = win::SetTimer(0, 0, 0, [this](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
    win::KillTimer(0, id);
    m_soon_timer = 0;
    show(m_soon_text);
  });
}

void Toast::show(std::string_view text) {
  const std::uint64_t call = ++m_latest_call;
  const std::string message(text);
  const win::HWND showing = window.hwnd();
  if (showing != 0 && win::IsWindow(showing) != 0 && !m_close_requested) {
    // A toast is showing: this one takes it over.
    label.set_text(message, true);
  } else {
    if (showing != 0) let_closing_window_go(showing);
    build(message);
  }
  support::delay_pumping(TOAST_SHOW_MS);
  // A later toast that took the window over closes it when its own time is up.
  if (m_latest_call != call) return;
  m_close_requested = true;
  toolkit::close(window);
}

void Toast::build(const std::string& text) {
  m_close_requested = false;
  const win::HWND hwnd = window.create({.width = TOAST_WIDTH,
                                        .height = TOAST_HEIGHT,
                                        .visible = 1,
                                        .background_image = background_image(),
                                        .background_mode = toolkit::PICTURE_STRETCHED,
                                        .click_through = 0,
                                        .layered = 1,
                                        .border_colour = 0,
                                        .border_option = 0,
                                        .show_effect = 4,
                                        .hide_effect = 4,
                                        .show_title = 0,
                                        .topmost = 1,
                                        .in_taskbar = 0,
                                        .frame_option = 1,
                                        .border_alpha = 210,
                                        .frame_colour_2 = 0,
                                        .frame_alpha_2 = 210,
                                        .corner_radius = 10});
  if (hwnd == 0) return;
  toolkit::FontSpec font =
      toolkit::make_font_spec(m_constants.ui_font_name, TOAST_TEXT_COLOUR, 0, TOAST_FONT_SIZE, TOAST_FONT_BOLD);
  toolkit::set_font(hwnd, 0, font);
  label.create(hwnd, {.place = {.left = 75, .top = 45, .width = 220, .height = 30},
                      .caption = text,
                      .vertical_align = toolkit::LABEL_ALIGN_CENTRE,
                      .layout = {.horizontal_align = toolkit::LABEL_ALIGN_NEAR,
                                 .multi_line = false,
                                 .ellipsis = true}});
  icon.create(hwnd, {.place = {.left = 40, .top = 45, .width = ICON_SIZE, .height = ICON_SIZE},
                     .image = warning_icon(),
                     .mode = toolkit::PICTURE_STRETCHED});
}

}  // namespace app

#include "app/program/colour_picker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/program/dialog_parts.h"
#include "app/program/program_values.h"
#include "platform/shell/common_dialogs.h"
#include "platform/win/user.h"
#include "support/invoke.h"
#include "support/threads.h"
#include "toolkit/core/fonts.h"
#include "toolkit/render/drop_shadow.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

constexpr std::int32_t WHITE = 0xFFFFFF;
constexpr std::int32_t TEXT_SIZE = 14;
constexpr std::int32_t TITLE_STYLE_BOLD = 1;
constexpr std::int32_t SHADOW_COLOUR = 0x606060;
constexpr std::int32_t SHADOW_SIZE = 5;
constexpr std::int32_t SHADOW_ALPHA = 50;

constexpr std::int32_t STRIP_HEIGHT = 40;
constexpr std::int32_t SWATCH_SIZE = 24;
constexpr std::size_t SWATCHES_PER_ROW = 8;
constexpr std::int32_t SWATCH_FIRST_LEFT = 18;
constexpr std::int32_t SWATCH_STEP = 34;
constexpr std::int32_t SWATCH_FIRST_TOP = 65;
// Row 2 lies 39 below row 1 and row 3 44 below row 2.
constexpr std::array<std::int32_t, 2> ROW_STEPS = {39, 44};
// The fill's alpha of a swatch under the mouse (paler over the white window), and of one without.
constexpr std::int32_t SWATCH_HOVER_ALPHA = 150;
constexpr std::int32_t SWATCH_ALPHA = 255;
// The white swatch's border, grey so it shows on the white window.
constexpr std::int32_t WHITE_SWATCH_BORDER = 0xC0C0C0;
constexpr std::size_t WHITE_SWATCH = 1;
constexpr toolkit::ShapeBox::Gradient CLEAR_GRADIENT{.alpha1 = 0, .alpha2 = 0};

constexpr std::string_view INITIAL_TITLE = "颜色选择器";
constexpr std::string_view MORE_CAPTION = "更多颜色";
constexpr std::string_view OK_CAPTION = "确定";
constexpr std::string_view CLOSE_TIP = "关闭";
// After the system dialog the picker waits this long, handling messages, before the pick counts.
constexpr double DIALOG_SETTLE_MS = 200;
// The picker opens this far below its anchor, kept this far inside the work area.
constexpr std::int32_t ANCHOR_GAP = 8;

// The screen rectangle of a control of a window.
win::RECT screen_rect(const toolkit::ControlBase& control) {
  win::RECT r = control.get_bounds();
  win::POINT top_left{r.left, r.top};
  win::ClientToScreen(control.get_host_window(), &top_left);
  return {top_left.x, top_left.y, top_left.x + (r.right - r.left), top_left.y + (r.bottom - r.top)};
}

}  // namespace

const std::array<std::int32_t, PICKER_SWATCH_COUNT> PICKER_SWATCH_COLOURS = {
    0x222222, 0xFFFFFF, 0x0000FF, 0x00FFFF, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x449900,
    0xE9A100, 0x88201D, 0x7F00E4, 0x80B3F6, 0xA0525F, 0xA268EA, 0x0161EB, 0x8181FE,
    0x5000E5, 0x00FF00, 0xB1B412, 0x673500, 0xAACF3A, 0xF57C72, 0x98C98A, 0x3C54F4};

std::string_view edited_colour_name(EditedColour colour) {
  switch (colour) {
    case EditedColour::Top: return "顶部色";
    case EditedColour::Bottom: return "底部色";
    case EditedColour::Overload: return "过载色";
    case EditedColour::Background: return "背景色";
  }
  return {};
}

std::optional<std::int32_t> choose_colour_dialog(win::HWND owner) {
  // Custom colours live for one opening only.
  std::array<win::COLORREF, 16> custom{};
  win::CHOOSECOLORA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpCustColors = custom.data();
  if (win::ChooseColorA(&request) != win::TRUE) return std::nullopt;
  return static_cast<std::int32_t>(request.rgbResult & 0x00FFFFFFU);
}

ColourPicker::ColourPicker(const ProgramConstants& constants) : m_constants(constants) {}

ColourPicker::~ColourPicker() { destroy_remaining_window(window); }

bool ColourPicker::is_open() const { return window.exists(); }

void ColourPicker::open(EditedColour edited, const toolkit::ControlBase& anchor, PickHandler on_pick) {
  const win::HWND owner = anchor.get_host_window();
  if (owner == 0 || win::IsWindow(owner) == 0) return;
  // A picker still open for another owner is not this one's.
  if (is_open() && owner != m_owner) close();
  ++m_opening;
  m_edited = edited;
  m_on_pick = std::move(on_pick);
  if (!is_open()) {
    m_owner = owner;
    build(owner, screen_rect(anchor));
  }
  title.set_caption(std::string(PICKER_TITLE_PREFIX) + std::string(edited_colour_name(edited)));
}

void ColourPicker::close() {
  ++m_opening;
  m_on_pick = nullptr;
  if (is_open()) toolkit::close(window);
}

void ColourPicker::build(win::HWND owner, const win::RECT& anchor) {
  win::RECT work{};
  win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &work, 0);
  const std::int32_t left = std::clamp<std::int32_t>(anchor.left, work.left, std::max(work.left, work.right - PICKER_WIDTH));
  std::int32_t top = anchor.bottom + ANCHOR_GAP;
  // No room below the anchor: above it.
  if (top + PICKER_HEIGHT > work.bottom) top = anchor.top - ANCHOR_GAP - PICKER_HEIGHT;
  top = std::clamp<std::int32_t>(top, work.top, std::max(work.top, work.bottom - PICKER_HEIGHT));

  window.create({.owner = owner,
                 .x = left,
                 .y = top,
                 .width = PICKER_WIDTH,
                 .height = PICKER_HEIGHT,
                 .visible = 1,
                 .caption = std::string(PICKER_CAPTION),
                 .background_colour = WHITE,
                 .opacity = 255,
                 .layered = 1,
                 .modal = 0,
                 .hide_effect = 0,
                 .caption_buttons = 0});
  const win::HWND hwnd = window.hwnd();
  if (hwnd == 0) return;
  const std::string& face = m_constants.ui_font_name;
  toolkit::FontSpec font = toolkit::make_font_spec(face, WHITE, 0, TEXT_SIZE);
  toolkit::set_font(hwnd, 0, font);
  toolkit::set_window_shadow(hwnd, SHADOW_COLOUR, SHADOW_SIZE, SHADOW_ALPHA);

  const auto theme = static_cast<std::int32_t>(m_constants.theme_color);
  title_strip.create(hwnd, {.place = {.left = 0, .top = 0, .width = PICKER_WIDTH, .height = STRIP_HEIGHT},
                            .back_colour = theme,
                            .background_alpha = 255});
  title.create(hwnd, {.place = {.left = 15, .top = 0, .width = 90, .height = STRIP_HEIGHT},
                      .caption = std::string(INITIAL_TITLE),
                      .vertical_align = toolkit::LABEL_ALIGN_CENTRE,
                      .layout = {.horizontal_align = toolkit::LABEL_ALIGN_NEAR}});

  // Each swatch from the one before it: the next column 34 further right, the next row's first
  // swatch below the row above's first.
  std::int32_t row_left = SWATCH_FIRST_LEFT;
  std::int32_t row_top = SWATCH_FIRST_TOP;
  for (std::size_t i = 0; i < PICKER_SWATCH_COUNT; ++i) {
    if (i > 0 && i % SWATCHES_PER_ROW == 0) {
      row_top += ROW_STEPS[i / SWATCHES_PER_ROW - 1];
      row_left = SWATCH_FIRST_LEFT;
    } else if (i > 0) {
      row_left += SWATCH_STEP;
    }
    const std::int32_t colour = PICKER_SWATCH_COLOURS[i];
    swatches[i].create(hwnd, {.place = {.left = row_left, .top = row_top, .width = SWATCH_SIZE, .height = SWATCH_SIZE},
                              .overlay_colour = colour,
                              .overlay_alpha = SWATCH_ALPHA,
                              .look = {.shape = toolkit::SHAPE_ELLIPSE,
                                       .border_colour = i == WHITE_SWATCH ? WHITE_SWATCH_BORDER : WHITE,
                                       .border_style = toolkit::BORDER_SOLID,
                                       .border_width = 1}});
    // The circle is filled by the swatch's own colour at its second colour's alpha (the overlay),
    // under a clear gradient: so the colour lives in the swatch alone and the hover alpha shows.
    swatches[i].set_gradient(CLEAR_GRADIENT, false);
  }

  const DialogImages& images = dialog_images();
  close_button.create_states(hwnd, {.place = {.left = 272, .top = 14, .width = 20, .height = 20},
                                    .images = {.normal = images.light_close,
                                               .hover = images.light_close,
                                               .pressed = images.light_close},
                                    .tip = std::string(CLOSE_TIP)});
  more_button.create_states(hwnd, {.place = {.left = 46, .top = 220, .width = PILL_WIDTH, .height = PILL_HEIGHT},
                                   .images = {.normal = images.pill_outlined,
                                              .hover = images.pill_outlined_faded,
                                              .pressed = images.pill_outlined_faded},
                                   .caption = std::string(MORE_CAPTION)});
  ok_button.create_states(hwnd, {.place = {.left = 156, .top = 220, .width = PILL_WIDTH, .height = PILL_HEIGHT},
                                 .images = {.normal = images.pill_filled,
                                            .hover = images.pill_filled_faded,
                                            .pressed = images.pill_filled_faded},
                                 .caption = std::string(OK_CAPTION)});

  // Each swatch shows the pointer over it, and a press on it picks its colour.
  for (toolkit::ShapeBox& swatch : swatches) {
    swatch.set_cursor(win::IDC_HAND);
    swatch.when_hover_changed(
        [&swatch](bool inside) { swatch.set_second_colour(inside ? SWATCH_HOVER_ALPHA : SWATCH_ALPHA); });
    when_pressed(swatch, [this, &swatch] { hand_over(swatch.back_colour(), m_opening); });
  }
  when_pressed(more_button, [this] { choose_more(); });
  when_pressed(close_button, [this] { close(); });
  when_pressed(ok_button, [this] { close(); });
  more_button.set_font({.face = face, .colour = theme, .size = TEXT_SIZE});
  more_button.set_cursor(win::IDC_HAND);
  ok_button.set_cursor(win::IDC_HAND);
  title.set_font({.face = face, .colour = WHITE, .size = TEXT_SIZE, .style = TITLE_STYLE_BOLD});
}

void ColourPicker::choose_more() {
  const std::uint64_t opening = m_opening;
  const std::optional<std::int32_t> chosen = choose_colour_dialog(m_owner);
  // Messages go on in the wait: the picker or its owner may close meanwhile.
  support::delay_pumping(DIALOG_SETTLE_MS);
  if (chosen) hand_over(*chosen, opening);
}

void ColourPicker::hand_over(std::int32_t colour, std::uint64_t opening) {
  if (opening != m_opening || !is_open() || win::IsWindow(m_owner) == 0 || !m_on_pick) return;
  // The routine may open the picker again or close it: it runs from a copy.
  const PickHandler on_pick = m_on_pick;
  on_pick(m_edited, colour);
}

}  // namespace app

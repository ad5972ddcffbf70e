#include "toolkit/controls/radio_button.h"

#include <array>

#include "toolkit/core/builtin_images.h"
#include "toolkit/core/events.h"
#include "toolkit/core/window_record.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {

namespace {

constexpr std::int32_t FRAME_RING = 1;
constexpr std::int32_t FRAME_DOT = 2;
constexpr std::int32_t FRAME_HOVER_DOT = 3;
constexpr std::int32_t FRAME_HOVER_RING = 4;
constexpr std::int32_t FRAME_DISABLED_RING = 5;

bool is_radio_type(std::int32_t type) { return type == CT_RADIO || type == CT_RADIO_IMAGE || type == CT_RADIO_STATES; }

}  // namespace

ImageList& radio_mark_list() {
  static ImageList list;
  return list;
}

std::int32_t RadioButton::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_state.show_focus_frame = false;
  radio_mark_list().load(o.mark_strip.empty() ? builtin_images().radio_strip : o.mark_strip, IMAGE_LIST_KEY_COLOUR);
  return create_plain_kind(host, o.place.sized(CreateOptions::DEFAULT_SIZE), o.caption, o.checked, CT_RADIO);
}

std::int32_t RadioButton::create_with_image(win::HWND host, const ImageOptions& options) {
  return create_image_kind(host, options, CT_RADIO_IMAGE);
}

std::int32_t RadioButton::create_with_state_images(win::HWND host, const StatesOptions& options) {
  return create_states_kind(host, options, CT_RADIO_STATES);
}

std::int32_t RadioButton::checked(std::int32_t value) {
  set_state_value(value);
  stop_animations();
  paint(PAINT_FULL);
  return value;
}

void RadioButton::select_in_group(win::HWND window, std::int32_t index) {
  WindowRecord* record = window_record_of(window);
  if (record == nullptr || record->control(index) == nullptr) return;
  const std::int32_t parent = record->control(index)->parent_index;
  const std::int32_t count = record->control_count();
  for (std::int32_t i = 1; i <= count; ++i) {
    // The records may move while members repaint: look each one up again.
    const ControlRecord* member = window_record_of(window) ? window_record_of(window)->control(i) : nullptr;
    if (member == nullptr || !is_radio_type(member->control_type) || member->parent_index != parent) continue;
    if (send_control_message(i, window, BM_GETCHECK, 0, 0) == 1) {
      send_control_message(i, window, BM_SETCHECK, 0, 0);
      repaint_by_index(window, i, PAINT_NORMAL);
    }
  }
  send_control_message(index, window, BM_SETCHECK, 1, 0);
  repaint_by_index(window, index, PAINT_HOVER);
}

void RadioButton::repaint_by_index(win::HWND window, std::int32_t index, std::int32_t reason) {
  WindowRecord* record = window_record_of(window);
  ControlThunks* thunks = record != nullptr ? record->thunks(index) : nullptr;
  if (thunks == nullptr || !thunks->paint) return;
  const std::array<support::Value, 3> args{reason, 1, 0};
  thunks->paint(args);
}

void RadioButton::on_click() { select_in_group(get_host_window(), get_index()); }

void RadioButton::show_pressed() {
  stop_animations();
  paint(PAINT_PRESSED);
}

void RadioButton::on_focus(bool gained) { paint(gained ? PAINT_HOVER : PAINT_NORMAL); }

std::optional<win::LRESULT> RadioButton::on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                                    win::LPARAM lparam) {
  if (message == BM_GETCHECK) return get_state_value() != 0 ? 1 : 0;
  if (message == BM_SETCHECK) {
    set_state_value(wparam == 1 ? 1 : 0);
    return std::nullopt;
  }
  return ToggleControl::on_message(window, message, wparam, lparam);
}

void RadioButton::paint(PaintReason reason) {
  TogglePaint paint(*this);
  if (!paint.begin(reason, true)) return;
  m_state.offscreen_dc = paint.layer();
  Canvas& canvas = paint.canvas();
  gdip::GdipSetSmoothingMode(canvas.graphics(), gdip::SmoothingModeAntiAlias);
  const FontSpec font = resolve_theme_font();
  const bool hover = reason.is_hover();
  const bool pressed = reason.is_pressed();
  if (m_state.image_kind) {
    draw_image_face(canvas, hover, pressed, font);
  } else if (m_state.style_images_set) {
    draw_style_face(canvas, font, hover, pressed);
  } else {
    draw_plain_face(canvas, font, hover);
  }
  paint.end();
}

void RadioButton::draw_plain_face(Canvas& canvas, const FontSpec& font, bool hover) {
  const ImageList& list = radio_mark_list();
  const auto w = static_cast<float>(width());
  const auto h = static_cast<float>(height());
  gdip::GdipSetClipRect(canvas.graphics(), 0, 0, w + 1, h + 1, gdip::CombineModeReplace);
  std::int32_t ring = FRAME_RING;
  std::int32_t dot = FRAME_DOT;
  if (disabled() != 0) {
    ring = FRAME_DISABLED_RING;
  } else if (hover) {
    ring = FRAME_HOVER_RING;
    dot = FRAME_HOVER_DOT;
  }
  DrawnSize last = draw_centred_image(canvas, list.frame(ring), 0, 0, h);
  if (checked()) {
    const DrawnSize mark = draw_centred_image(canvas, list.frame(dot), 0, 0, h);
    if (mark.width > 0) last = mark;
  }
  gdip::GdipSetClipRect(canvas.graphics(), 0, 0, w + 1, h + 1, gdip::CombineModeReplace);
  const RectF plain{last.width + 2, 0, w, h + 1};
  draw_toggle_caption(canvas, text(), font, {last.width + 2, 0, w, h}, plain, font.colour);
  if (m_state.show_focus_frame && has_focus()) draw_caption_focus_frame(canvas, text(), font, plain);
}

void RadioButton::draw_style_face(Canvas& canvas, const FontSpec& font, bool hover, bool pressed) {
  const auto w = static_cast<float>(width());
  const auto h = static_cast<float>(height());
  gdip::GdipSetClipRect(canvas.graphics(), 0, 0, w + 1, h + 1, gdip::CombineModeReplace);
  const DrawnSize image = draw_style_image(canvas, hover, pressed);
  gdip::GdipSetClipRect(canvas.graphics(), 0, 0, w + 1, h + 1, gdip::CombineModeReplace);
  draw_toggle_caption(canvas, text(), font, {image.width + 2, 0, w, h + 2}, {image.width + 2, 2, w, h},
                      disabled() != 0 ? RADIO_DISABLED_TEXT_COLOUR : font.colour);
}

}  // namespace toolkit

#include "app/program/colour_picker.h"

#include "app/program/main_window.h"

namespace app {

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

std::optional<std::int32_t> choose_colour_dialog(win::HWND) { return std::nullopt; }

ColourPicker::ColourPicker(const ProgramConstants& constants) : m_constants(constants) {}
ColourPicker::~ColourPicker() { destroy_remaining_window(window); }

void ColourPicker::open(EditedColour edited, const toolkit::ControlBase&, PickHandler on_pick) {
  m_edited = edited;
  m_on_pick = std::move(on_pick);
}
void ColourPicker::close() {}
bool ColourPicker::is_open() const { return false; }
void ColourPicker::on_swatch_enter(win::HWND, std::int32_t) {}
void ColourPicker::on_swatch_leave(win::HWND, std::int32_t) {}
void ColourPicker::on_button_down(win::HWND, std::int32_t) {}
void ColourPicker::build(win::HWND, const win::RECT&) {}
void ColourPicker::hand_over(std::int32_t, std::uint64_t) {}

}  // namespace app

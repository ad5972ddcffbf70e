// The colour picker: a small window of 24 colour swatches and a "more colours" button that runs
// the system colour dialog, in which the user chooses one of the four display colours the
// settings window offers (top, bottom, overload, background).
//
// The settings window owns the one picker (a member) and opens it near the swatch of the colour
// being edited. A pick (a swatch pressed, or a colour chosen in the system dialog) is handed at
// once to the owner's typed routine with the colour being edited; the owner applies and stores
// it. Pure black is a colour like any other: a cancelled dialog hands nothing over, it is not
// the colour 0. The picker stays open after a pick, so the user can try one colour after
// another; "确定" and the close button only close it.
//
// The picker is an owned window of its owner's window: it closes with it (and with close(), and
// with the picker's end). A pick is handed over only while the picker is open for the same
// opening and its owner's window is still a window, so a routine never runs for a window that
// has gone. Opening it again while it is open keeps the window and turns later picks to the new
// colour and routine.
//
// Written as main_window.h describes. User-interface thread only; the system dialog and the short
// wait after it handle window messages, so the owner's handlers may run within a pick.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/win/types.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/controls/shape_box.h"
#include "toolkit/core/skin_window.h"

namespace app {

struct ProgramConstants;

// The colour being edited, in the order of the settings window's swatches.
enum class EditedColour { Top, Bottom, Overload, Background };

// Its name as the picker's title and the settings show it: "顶部色", "底部色", "过载色", "背景色".
std::string_view edited_colour_name(EditedColour colour);

inline constexpr std::int32_t PICKER_WIDTH = 300;
inline constexpr std::int32_t PICKER_HEIGHT = 300;
inline constexpr std::size_t PICKER_SWATCH_COUNT = 24;
inline constexpr std::string_view PICKER_CAPTION = "颜色选择";
// The title reads this prefix followed by the edited colour's name.
inline constexpr std::string_view PICKER_TITLE_PREFIX = "修改";

// The swatches' colours, row by row, 0x00BBGGRR.
extern const std::array<std::int32_t, PICKER_SWATCH_COUNT> PICKER_SWATCH_COLOURS;

// The system colour dialog, modal to `owner`: the chosen colour (0x00BBGGRR, black included), or
// nullopt when it was cancelled or failed. Custom colours are not kept between openings.
std::optional<std::int32_t> choose_colour_dialog(win::HWND owner);

class ColourPicker {
 public:
  // Called with the colour being edited and the colour picked (0x00BBGGRR).
  using PickHandler = std::function<void(EditedColour edited, std::int32_t colour)>;

  // The constants outlive the picker: they are the Program's.
  explicit ColourPicker(const ProgramConstants& constants);
  // Closes the window when it is still open.
  ~ColourPicker();
  ColourPicker(const ColourPicker&) = delete;
  ColourPicker& operator=(const ColourPicker&) = delete;

  // Opens the picker for `edited`, beside `anchor` (a control of the owner's window, whose window
  // becomes the picker's owner and the system dialog's owner), and hands later picks to
  // `on_pick`. The anchor is read here only. An anchor without a window opens nothing.
  void open(EditedColour edited, const toolkit::ControlBase& anchor, PickHandler on_pick);
  // Closes the window; nothing is handed over afterwards. Nothing when it is not open.
  void close();
  bool is_open() const;
  // The colour later picks go to (the last opening's).
  EditedColour edited() const { return m_edited; }

  toolkit::SkinWindow window;
  toolkit::Label title_strip;
  toolkit::Label title;
  std::array<toolkit::ShapeBox, PICKER_SWATCH_COUNT> swatches;
  toolkit::Button close_button;
  toolkit::Button more_button;  // "更多颜色": the system colour dialog
  toolkit::Button ok_button;    // "确定": closes

 private:
  void build(win::HWND owner, const win::RECT& anchor);
  // "更多颜色": the system colour dialog, whose colour is handed over for the opening it was asked for.
  void choose_more();
  void hand_over(std::int32_t colour, std::uint64_t opening);

  const ProgramConstants& m_constants;
  EditedColour m_edited = EditedColour::Top;
  PickHandler m_on_pick;
  win::HWND m_owner = 0;
  // Counts the openings, so that a dialog's answer goes only to the opening it was asked for.
  std::uint64_t m_opening = 0;
};

}  // namespace app

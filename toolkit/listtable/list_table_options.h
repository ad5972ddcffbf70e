// What the operations of ListTable (list_table.h) take: the creation options of both variants
// (with the look and colour records the control keeps whole in its style and colours), a new
// item, an edit, and the option records of the display, cell-style, element and gauge setters, in
// which every value left unset keeps its field. Plain records with no behaviour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/placement.h"
#include "toolkit/core/font_record.h"
#include "toolkit/graphics/skin_state.h"
#include "toolkit/listtable/list_table_records.h"

namespace toolkit {

// The alignment of a text edit's line (text_edit.h); the cell editor takes it as given.
enum class TextAlign : std::int32_t;

// The system's button-face colour: the background of a control created without one.
inline constexpr std::int32_t SYSTEM_BUTTON_FACE_COLOUR = 0xF0F0F0;
// The tip tool of the control as a whole; the tool of item i is row_tool_id(i).
inline constexpr std::int32_t LIST_CONTROL_TOOL_ID = 0;
constexpr std::int32_t row_tool_id(std::int32_t item) { return item; }
// The tips of the cell element and of the element badge under the mouse: ids of their own, apart
// from the control's tool and every row's.
inline constexpr std::int32_t LIST_ELEMENT_TOOL_ID = -1;
inline constexpr std::int32_t LIST_BADGE_TOOL_ID = -2;
// The shortest thumb the layouts give a shown scroll bar (also for no content at all).
inline constexpr std::int32_t LIST_MIN_THUMB = 10;

// Grid lines of a table: none, along the rows, along the columns, or both.
enum class GridMode : std::int32_t { None = 0, Rows = 1, Columns = 2, Both = 3 };

// How the member scroll bars look; the same record serves both variants.
struct ListScrollBarOptions {
  // Base colour of the bars; unset: the bars' own.
  std::optional<std::int32_t> colour;
  // The bars' round-ended style, whose thumb outline is drawn at alpha 100 instead of 60.
  bool strong = true;
  // Width of the vertical bar and height of the horizontal one.
  std::int32_t thickness = 12;
  // Arrow buttons of size 15; false: none.
  bool arrows = true;
  // List: the vertical bar is drawn only while the mouse is over it.
  bool hover_only = true;
  // Extra distance of the vertical bar from the control's right edge.
  std::int32_t margin = 0;
};

// How the list draws its items, kept as given through the window's end: every item button drawn
// (else only the marked ones, the hot item's among them), and the corner radius of the highlight.
struct ListItemLook {
  bool always_show_buttons = true;
  std::int32_t corner_radius = 5;
  bool operator==(const ListItemLook&) const = default;
};

// The list's border and the frame of a selected item, kept as given through the window's end.
struct ListFrameColours {
  std::int32_t border_colour = 0;
  std::int32_t selected_frame_colour = 0;
  std::int32_t selected_frame_alpha = 255;
  bool operator==(const ListFrameColours&) const = default;
};

// How the table draws its rows, header and grid, kept as given through the window's end.
struct TableLook {
  // The hot row is highlighted; the highlight covers the whole row (else the cell under the
  // mouse) and is glossy; the headers have a gradient.
  bool hot_highlight = true;
  bool whole_row_highlight = true;
  bool highlight_gloss = true;
  bool header_gradient = true;
  // The header's dividers can be dragged.
  bool columns_resizable = true;
  // The first column's image: 0 left, 1 centred, 2 right.
  std::int32_t image_align = 1;
  GridMode grid_mode = GridMode::None;
  std::int32_t grid_pen_width = 1;
  bool operator==(const TableLook&) const = default;
};

// The pen of the table's border, kept as given through the window's end.
struct TableBorderColours {
  std::int32_t table_border_colour = 0xC0C0C0;
  std::int32_t table_border_alpha = 255;
  bool operator==(const TableBorderColours&) const = default;
};

struct ListCreateOptions {
  static constexpr DefaultSize DEFAULT_SIZE{200, 100};
  static constexpr std::int32_t DEFAULT_ITEM_SIZE = 74;
  Placement place;
  bool multi_select = true;
  bool show_border = true;
  // Unset: SYSTEM_BUTTON_FACE_COLOUR.
  std::optional<std::int32_t> back_colour;
  std::int32_t back_alpha = 0;
  // 0 or below: DEFAULT_ITEM_SIZE.
  std::int32_t item_width = DEFAULT_ITEM_SIZE;
  std::int32_t item_height = DEFAULT_ITEM_SIZE;
  // Items show a pressed look while pressed.
  std::int32_t list_option = 0;
  ListScrollBarOptions scroll_bar;
  // 0: trunc(0.6 x item_width); the image height 0: the image width.
  std::int32_t image_width = 0;
  std::int32_t image_height = 0;
  // The hot and the selected fill.
  std::int32_t highlight_colour = LIST_ACCENT_COLOUR;
  std::int32_t hot_alpha = 30;
  std::int32_t selected_alpha = 60;
  ListItemLook look;
  ListFrameColours frame;
};

struct TableCreateOptions {
  static constexpr DefaultSize DEFAULT_SIZE{200, 100};
  static constexpr std::int32_t DEFAULT_ROW_HEIGHT = 26;
  Placement place;
  // 0 or below: DEFAULT_ROW_HEIGHT.
  std::int32_t row_height = DEFAULT_ROW_HEIGHT;
  bool header_visible = true;
  bool multi_select = true;
  TableLook look;
  bool show_border = true;
  // Unset: SYSTEM_BUTTON_FACE_COLOUR.
  std::optional<std::int32_t> back_colour;
  std::int32_t back_alpha = 0;
  // Height of the current row while it is selected; unset (or 0 and below): row_height.
  std::optional<std::int32_t> current_row_height;
  bool square_highlight = false;
  // Painter of the cell buttons and marks; kept only when it is ready.
  const SkinState* element_skin = nullptr;
  // Kept only while the header is visible.
  std::int32_t header_height = 20;
  ListScrollBarOptions scroll_bar;
  // The vertical bar stays visible when not needed.
  bool keep_vscroll = false;
  // Width of the table's one column; 0: the layout gives it the usable width.
  std::int32_t first_column_width = 0;
  TableBorderColours border;
};

// What add_item takes; designated initialisers name what differs from the defaults. The table
// only fields are ignored by a list.
struct ListItemOptions {
  // -1: append; 1 .. count: insert before that item; any positive number on an empty control
  // appends; 0, below -1 and beyond the count are refused.
  std::int32_t index = -1;
  Bytes image;
  std::string text;
  // Table only.
  std::string subtitle;
  std::int32_t subtitle_colour = LIST_SUBTITLE_COLOUR;
  std::string tip;
  std::int32_t data = 0;
  // Lay the control out again afterwards (only exactly 1 does).
  std::int32_t relayout = 1;
  // Unset: the control's theme font, coloured item_text_colour when that is set.
  std::optional<FontSpec> text_font;
  // Table only.
  std::int32_t back_colour = LIST_NO_COLOUR;
  std::string second_text;
  Bytes hot_image;
  Bytes pressed_image;
  // The item's first button.
  Bytes button_image;
  Bytes button_hot_image;
  Bytes button_pressed_image;
  PointRecord button_offset;
  std::string button_tip;
  // Unset: the default face at size 12.
  std::optional<FontSpec> subtitle_font;
  std::string extra_text;
  std::string extra_text2;
};

// What begin_edit takes; 0 for the column or item means the cell under the mouse.
struct ListEditOptions {
  std::int32_t column = 0;
  std::int32_t item = 0;
  // Become the editor's own key-down (virtual-key code, key state) and focus-lost events.
  ControlEvent<std::int32_t, std::int32_t> key_down;
  ControlEvent<> focus_lost;
  // Scrolling the table ends the edit.
  bool end_on_scroll = false;
  std::int32_t back_colour = 0xFFFFFF;
  // Handed to the editor as it is: 0 lets the cell show through.
  std::int32_t back_alpha = 0;
  bool frame = true;
  // {}: TextAlign::Left.
  TextAlign alignment{};
};

// What set_item_buttons takes: each array given replaces that part of every button; the normal
// images, when given, also decide how many buttons the item has.
struct ListItemButtonsUpdate {
  std::optional<std::vector<Bytes>> images;
  std::optional<std::vector<Bytes>> hot_images;
  std::optional<std::vector<Bytes>> pressed_images;
  std::optional<std::vector<PointRecord>> offsets;
  std::optional<std::int32_t> layer;
};

// The four adjustments set_image_offsets and set_text_offsets take; those left unset stay.
struct ListBoxOffsets {
  std::optional<float> left, top, width, height;
};

// What set_colours takes: each value given is stored.
struct ListHighlightColours {
  std::optional<std::int32_t> hot_colour, hot_alpha, selected_colour, selected_alpha, item_fill_colour,
      item_fill_alpha;
};

// Cell styles and elements: what their setters take. Every value left unset keeps its field.

// A cell's colours (0x00BBGGRR; a back colour of LIST_NO_COLOUR hands the cell to its column's).
struct ListCellColours {
  std::optional<std::int32_t> text_colour, back_colour, back_alpha, subtitle_colour;
};

// A cell's text font and colour.
struct ListCellStyle {
  std::optional<std::string> face;
  std::optional<std::int32_t> size, style;
  std::optional<bool> glow;
  std::optional<std::int32_t> glow_colour, text_colour;
};

struct ListCellLayout {
  // Per element: 1 start, 2 end, 3 to 6 anchored beside the texts, other centred. An anchor code
  // that a laid-out element of the cell holds is not given to another.
  std::optional<std::int32_t> align;
  // Per cell (not in the one-element form).
  std::optional<std::int32_t> element_align, element_flow, element_spacing;
  // Lay out and repaint afterwards.
  bool relayout = false;
};

struct ListElementContent {
  std::optional<std::string> text;
  // A non-empty image also gets a new grey copy; an empty one keeps the old grey copy.
  std::optional<Bytes> image;
  std::optional<std::int32_t> text_align;
};

struct ListElementColours {
  std::optional<std::int32_t> border_colour, text_colour, disabled_text_colour;
};

struct ListElementFaces {
  std::optional<std::int32_t> face_mode;
  // Stored only with face mode 2, which needs a non-empty normal face; those unset take it.
  Bytes normal_face;
  std::optional<Bytes> hot_face, pressed_face, disabled_face;
};

struct ListGaugeStyle {
  std::optional<std::int32_t> text_colour, fill_colour, fill_alpha, h_align, v_align;
};

}  // namespace toolkit

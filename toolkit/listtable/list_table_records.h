// The records a ListTable keeps its content in: one ListItem per list entry or table row, one
// ListColumn per table column, and in every cell its elements (small buttons and marks) and its
// value gauge.
//
// Cell addressing: in a table, column 1 is the ListItem itself and column k >= 2 is entry k - 1 of
// the item's sub_items. The fields a row's first cell and the cells of further columns share live
// in ListCell, which both records extend.
//
// Every record owns its texts, byte blocks and sub-records by value: copying a record (and so a
// control) copies them deeply and shares nothing. The arrays that ran parallel to one another in
// earlier designs are single vectors of records here (an element with its rectangle and offset,
// an item button with its images, tip and size), so that their lengths cannot drift apart.
//
// A fresh record has every number 0, every text and block empty, and one spare element in its
// cell (in_use false) and one item button entry (shown false); ListTable sets the defaults its
// operations give (list_table.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "toolkit/base/geometry_records.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/button_face.h"
#include "toolkit/core/font_record.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// The colour a record uses for "none": the next colour in line applies.
inline constexpr std::int32_t LIST_NO_COLOUR = -1;
// The subtitle colour of a new table row and of its cells.
inline constexpr std::int32_t LIST_SUBTITLE_COLOUR = 0x606060;
// Pixels between consecutive elements of a new table cell.
inline constexpr std::int32_t LIST_ELEMENT_SPACING = 3;
// The toolkit's accent colour: highlights, headers and the first column's element borders.
inline constexpr std::int32_t LIST_ACCENT_COLOUR = 0xDDCA22;

// The text font of a cell (its colour is the cell's text_colour; no glow radius is kept).
struct CellFont {
  std::string face;
  std::int32_t size = 0;
  std::int32_t style = 0;
  bool glow = false;
  std::int32_t glow_colour = 0;
  bool operator==(const CellFont&) const = default;
};

// A corner badge of an element: a small button in one of its corners.
struct ListElementBadge {
  // Drawn always; false: only while its element is hot.
  bool always_shown = false;
  // Which corner: 0 top right, 1 bottom right, 2 top left, 3 bottom left, any other none.
  std::int32_t corner = 0;
  Bytes normal_image, hot_image, pressed_image, disabled_image;
  std::string tip;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
};

// One element of a cell: a button face with a caption and an icon, placed by the layout.
struct ListCellElement {
  Bytes image;
  // A grey copy of image, made whenever the image is set.
  Bytes grey_image;
  std::string text;
  // Caption alignment: 1 centred, 2 far, other near.
  std::int32_t text_align = 0;
  // A fresh cell's one element is spare (false) until the first element added takes it over;
  // painters and hit tests skip spare elements, the flow layout does not.
  bool in_use = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool hot = false;
  bool pressed = false;
  bool disabled = false;
  bool hidden = false;
  // 2: the face comes from the four face images; other: a button face from style.
  std::int32_t face_mode = 0;
  Bytes normal_face, hot_face, pressed_face, disabled_face;
  std::int32_t face_option = 0;
  std::string tip;
  std::int32_t border_colour = 0;
  std::int32_t text_colour = 0;
  std::int32_t disabled_text_colour = 0;
  // Placement across the flow: 1 start, 2 end, 3 and 4 left and right of the main text, 5 and 6
  // left and right of the subtitle, other centred.
  std::int32_t align = 0;
  bool show_image = false;
  bool has_badge = false;
  bool badge_hot = false;
  bool badge_pressed = false;
  bool badge_disabled = false;
  ListElementBadge badge;
  win::RECT badge_rect{};
  SkinState skin;
  ButtonStyle style{};
  // Where the layout placed the element, in control coordinates (the cell's element_rects entry).
  win::RECT rect{};
  // Columns 2 and up: with both values non-zero, the element's position from the cell's top-left
  // corner instead of its flow position (the cell's element_offsets entry).
  PointRecord offset{};
};

// The value bar of a cell.
struct ListCellGauge {
  std::int32_t maximum = 0;
  std::int32_t value = 0;
  bool show_text = false;
  // Computed by the layout, in control coordinates.
  win::RECT rect{};
  // 1 left, 2 right, other centred; 1 top, 2 bottom, other centred (3-pixel margins).
  std::int32_t h_align = 0;
  std::int32_t v_align = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t text_colour = 0;
  std::int32_t back_colour = 0;
  std::int32_t back_alpha = 0;
  std::int32_t fill_colour = 0;
  std::int32_t fill_alpha = 0;
  bool square = false;
  bool flat = false;
  bool enabled = false;
};

// What a row's first cell and the cells of further columns share.
struct ListCell {
  // The cell's (for a ListItem, the item's) box in control coordinates, written by the layouts.
  RectF bounds;
  Bytes image;
  std::string text;
  // A second line of text drawn next to the main text (table).
  std::string subtitle;
  // Colour of subtitle while subtitle_font's colour is 0.
  std::int32_t subtitle_colour = 0;
  // Background fill; LIST_NO_COLOUR: the column's applies.
  std::int32_t back_colour = 0;
  std::int32_t back_alpha = 0;
  Bytes picture;
  // 1 top-right at natural size, 2 centred at natural size, 3 stretched, 4 tiled; any other value
  // (0 when set without a mode) draws no picture.
  std::int32_t picture_mode = 0;
  // Below 0: none (the column's or the control's colour applies).
  std::int32_t text_colour = 0;
  CellFont font;
  // The group of elements along the flow: 1 start, 2 end, other centred.
  std::int32_t element_align = 0;
  // 1: the elements form a row; other: a column.
  std::int32_t element_flow = 0;
  std::int32_t element_spacing = 0;
  std::vector<ListCellElement> elements = std::vector<ListCellElement>(1);
  // The elements anchored to the main text (3, 4) and the subtitle (5, 6); 0 none.
  std::int32_t text_left_element = 0;
  std::int32_t text_right_element = 0;
  std::int32_t subtitle_left_element = 0;
  std::int32_t subtitle_right_element = 0;
  // The boxes of the main text and the subtitle as the last paint measured them.
  RectF text_box;
  RectF subtitle_box;
  ListCellGauge gauge;
  // A second text, not drawn; it moves with text when rows are sorted.
  std::string second_text;
  FontSpec subtitle_font;
};

// The cell of one item in column k >= 2 (table only).
struct ListSubItem : ListCell {};

// One button of a list item.
struct ListItemButton {
  Bytes image;
  Bytes hot_image;
  Bytes pressed_image;
  // Position relative to the item's box.
  PointRecord offset;
  std::string tip;
  // The natural size of image (0, 0 when it is empty or does not decode).
  float width = 0;
  float height = 0;
  bool shown = false;
};

// One list entry or table row; in a table also the cell of column 1.
struct ListItem : ListCell {
  // The caller's value.
  std::int32_t data = 0;
  std::string tip;
  bool hot = false;
  bool selected = false;
  // List: held pressed, drawn with pressed_image.
  bool pressed = false;
  // Where the painter last drew the first column's image.
  win::RECT image_rect{};
  // Table: the cells of columns 2 to n.
  std::vector<ListSubItem> sub_items = std::vector<ListSubItem>(1);
  // List: shown instead of image while hot and not selected, and while pressed.
  Bytes hot_image;
  Bytes pressed_image;
  std::vector<ListItemButton> buttons = std::vector<ListItemButton>(1);
  // 1: the buttons are drawn before the text; 0 after it.
  std::int32_t button_layer = 0;
  // The hot button's state: 0 none, 1 under the mouse or released on, 2 pressed.
  std::int32_t button_state = 0;
  std::string extra_text;
  std::string extra_text2;
};

// One table column.
struct ListColumn {
  // The header box, written by the table layout.
  RectF bounds;
  std::int32_t width = 0;
  // Alignment of the cell texts and of the header: 0 near, 1 centred, 2 far.
  std::int32_t text_align = 0;
  std::int32_t header_align = 0;
  Bytes header_image;
  std::string title;
  // The border colour every element added to this column takes.
  std::int32_t element_border_colour = 0;
  // LIST_NO_COLOUR: none.
  std::int32_t back_colour = LIST_NO_COLOUR;
  std::int32_t text_colour = LIST_NO_COLOUR;
  // A separator line at the header's right edge.
  bool separator = true;
};

// One element part: the hot one, the one under the pointer at the last mouse event, the pressed one.
struct ListHotRecord {
  // 0 none.
  std::int32_t item = 0;
  // 1: the item's own cell.
  std::int32_t column = 0;
  // 0 none.
  std::int32_t element = 0;
  // 1 the element's badge, 0 its box.
  std::int32_t part = 0;
  bool operator==(const ListHotRecord&) const = default;
};

// ---- Item changes and item buttons ----

// The look of an item's hot button (ListItem::button_state).
inline constexpr std::int32_t LIST_BUTTON_IDLE = 0;
inline constexpr std::int32_t LIST_BUTTON_HOT = 1;
inline constexpr std::int32_t LIST_BUTTON_PRESSED = 2;

// A cell's text font and colour from a font record (no glow radius is kept).
inline void set_cell_font(ListCell& cell, const FontSpec& f) {
  cell.font = {f.face, f.size, f.style, f.glow, f.glow_colour};
  cell.text_colour = f.colour;
}

// The three images of an item button: normal, under the mouse, pressed.
struct ListButtonImages {
  Bytes image;
  Bytes hot_image;
  Bytes pressed_image;
};

// A new item button: its images, its place relative to the item's box and its tip.
struct ListNewButton {
  ListButtonImages images;
  PointRecord offset;
  std::string tip;
};

// What set_item changes: each field given replaces the item's, each one unset stays.
struct ListItemChanges {
  std::optional<Bytes> image;
  std::optional<std::string> text;
  std::optional<std::string> subtitle;
  std::optional<std::int32_t> subtitle_colour;
  std::optional<std::string> tip;
  std::optional<std::int32_t> data;
  // The face, size, style, glow and glow colour, and the text colour.
  std::optional<FontSpec> text_font;
  std::optional<std::int32_t> back_colour;
  std::optional<std::string> second_text;
  std::optional<Bytes> hot_image;
  std::optional<Bytes> pressed_image;
  std::optional<FontSpec> subtitle_font;
  // The item's first button; its images and its tip change only when not empty.
  std::optional<Bytes> button_image;
  std::optional<Bytes> button_hot_image;
  std::optional<Bytes> button_pressed_image;
  std::optional<PointRecord> button_offset;
  std::optional<std::int32_t> button_layer;
  std::optional<std::string> button_tip;
};

// What modify_item changes in an item, or with a column of 2 or more in that cell of a table row.
// A list takes the text, image, second text and subtitle font; a table's row also the subtitle;
// a table's further cell also the text colour.
struct ListCellChanges {
  std::int32_t column = 1;
  std::optional<std::string> text;
  std::optional<Bytes> image;
  std::optional<std::string> subtitle;
  // The item or row is repainted at once unless this is false.
  bool redraw = true;
  std::optional<std::int32_t> text_colour;
  std::optional<std::string> second_text;
  std::optional<FontSpec> subtitle_font;
};

// Cell elements: the align codes that anchor an element beside its cell's texts, and the cell's
// record of the element that holds each (a cell has at most one element per code).
inline constexpr std::int32_t ALIGN_LEFT_OF_TEXT = 3;
inline constexpr std::int32_t ALIGN_RIGHT_OF_TEXT = 4;
inline constexpr std::int32_t ALIGN_LEFT_OF_SUBTITLE = 5;
inline constexpr std::int32_t ALIGN_RIGHT_OF_SUBTITLE = 6;
constexpr bool is_anchor_align(std::int32_t align) {
  return align >= ALIGN_LEFT_OF_TEXT && align <= ALIGN_RIGHT_OF_SUBTITLE;
}
// The record of `align`; null for a code that anchors nothing.
inline std::int32_t* anchor_record(ListCell& cell, std::int32_t align) {
  switch (align) {
    case ALIGN_LEFT_OF_TEXT: return &cell.text_left_element;
    case ALIGN_RIGHT_OF_TEXT: return &cell.text_right_element;
    case ALIGN_LEFT_OF_SUBTITLE: return &cell.subtitle_left_element;
    case ALIGN_RIGHT_OF_SUBTITLE: return &cell.subtitle_right_element;
    default: return nullptr;
  }
}

}  // namespace toolkit

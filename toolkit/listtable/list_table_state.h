// What ListTable (list_table.h) keeps besides its model and selection, grouped by owner: the
// colours, the drawing style, the geometry the layouts read and write, a divider drag, the cell
// edit and the program's event routines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/boxed.h"
#include "toolkit/base/copy_policy.h"
#include "toolkit/base/routine_event.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/core/font_record.h"
#include "toolkit/graphics/skin_state.h"
#include "toolkit/listtable/list_table_options.h"
#include "toolkit/listtable/list_table_records.h"

namespace toolkit {

class TextEdit;

// The colours the window's end puts back (to LIST_COLOURS_AT_WINDOW_END), 0x00BBGGRR with alphas
// 0 to 255; a control that was never created has the values given here.
struct ListWindowColours {
  std::int32_t back_colour = 0;
  std::int32_t back_alpha = 0;
  // The text colour of every item that is not selected; LIST_NO_COLOUR none.
  std::int32_t item_text_colour = LIST_NO_COLOUR;
  std::int32_t selected_text_colour = 0;
  std::int32_t hot_colour = LIST_ACCENT_COLOUR;
  std::int32_t hot_alpha = 30;
  std::int32_t selected_colour = LIST_ACCENT_COLOUR;
  std::int32_t selected_alpha = 60;
};

// After the window's end every one of them is 0, and items have no text colour of their own.
inline constexpr ListWindowColours LIST_COLOURS_AT_WINDOW_END{
    .hot_colour = 0, .hot_alpha = 0, .selected_colour = 0, .selected_alpha = 0};

// Colours and alphas of the control; what the window's end keeps is declared here and in the
// options' colour records the creations store whole (the list's frame, the table's border), the
// rest above. A control that was never created has those records at 0.
struct ListColours : ListWindowColours, ListFrameColours, TableBorderColours {
  ListColours()
      : ListFrameColours{.border_colour = 0, .selected_frame_colour = 0, .selected_frame_alpha = 0},
        TableBorderColours{.table_border_colour = 0, .table_border_alpha = 0} {}
  // The background alpha of every new row and cell (table 240).
  std::int32_t fill_alpha = 0;
  std::int32_t header_colour = 0;
  std::int32_t header_alpha = 0;
  std::int32_t grid_colour = 0;
  // List: the fill and the frame of items that are neither hot nor selected.
  std::int32_t item_fill_colour = 0;
  std::int32_t item_fill_alpha = 0;
  std::int32_t unselected_frame_colour = 0;
  std::int32_t unselected_frame_alpha = 0;
};

// What of the drawing style the window's end puts back (to LIST_STYLE_AT_WINDOW_END); a control
// that was never created has the values given here.
struct ListWindowStyle {
  bool show_border = false;
  bool multi_select = false;
  // Table: the highlight has square corners.
  bool square_highlight = false;
  // List: pressed look while pressed.
  std::int32_t list_option = 0;
  // Table: where a cell's image and texts sit across the row: 0 top, 1 centred, 2 bottom.
  std::int32_t cell_valign = 1;
};

// After the window's end every one of them is off or 0; the cell texts sit at the top.
inline constexpr ListWindowStyle LIST_STYLE_AT_WINDOW_END{.cell_valign = 0};

// How the control draws and behaves, fixed at creation or by the display options; what the
// window's end keeps is declared here and in the options' look records the creations store whole
// (the list's items, the table's rows), the rest above. A control that was never created has
// every look value off or 0.
struct ListStyle : ListWindowStyle, ListItemLook, TableLook {
  ListStyle()
      : ListItemLook{.always_show_buttons = false, .corner_radius = 0},
        TableLook{.hot_highlight = false,
                  .whole_row_highlight = false,
                  .highlight_gloss = false,
                  .header_gradient = false,
                  .columns_resizable = false,
                  .image_align = 0,
                  .grid_mode = GridMode::None,
                  .grid_pen_width = 0} {}
  // The font of the column titles; an empty face: the toolkit's default face.
  FontSpec header_font;
  // The painter of cell buttons and marks, when one was given ready. The window's end clears its
  // images and sizes (SkinState::clear), keeping its modes.
  bool has_element_skin = false;
  SkinState element_skin;
  // Cursor over clickable elements (table: the system hand cursor, shared).
  win::HCURSOR hand_cursor = 0;
};

// What the window's end puts back to zero: the sizes, gaps and margins a creation gives, the laid
// range and item total, and whether the bars are needed and placed.
struct ListWindowGeometry {
  // List: the size of an item box and of its image; the gaps between items and lines.
  std::int32_t item_width = 0;
  std::int32_t item_height = 0;
  std::int32_t image_width = 0;
  std::int32_t image_height = 0;
  float column_gap = 0;
  float line_gap = 0;
  // List: items per line; table: the number of columns.
  std::int32_t per_line = 0;
  // The item count as of the last layout or insertion.
  std::int32_t item_total = 0;
  std::int32_t margin_left = 0;
  std::int32_t margin_top = 0;
  // Always 0.
  std::int32_t frame_inset = 0;
  // Table.
  std::int32_t row_height = 0;
  std::int32_t current_row_height = 0;
  bool header_visible = false;
  std::int32_t header_height = 0;
  // The range of items placed by the last layout; 0 none.
  std::int32_t first_laid_item = 0;
  std::int32_t last_laid_item = 0;
  // The layout found each bar needed; placed since its last reset (a later creation places its
  // new bars again).
  bool vscroll_shown = false;
  bool hscroll_shown = false;
  bool vscroll_placed = false;
  bool hscroll_placed = false;
};

// Geometry inputs and results of the layouts; what the window's end keeps (the display options'
// gaps and offsets, the bar inset, the last positions) is declared here, the rest above.
struct ListGeometry : ListWindowGeometry {
  // Taken from (or, with column_gap_widen, added to) the computed column gap.
  std::int32_t column_gap_adjust = 0;
  bool column_gap_widen = false;
  // Lines (list) or rows (table) that fit the view.
  std::int32_t fitting_lines = 0;
  std::int32_t line_count = 0;
  std::int32_t subtitle_gap = 0;
  // Adjustments of the item image and text rectangles (left, top, right, bottom).
  RectF image_offsets;
  RectF text_offsets;
  // Distance of the vertical bar's left edge from the control's right edge.
  std::int32_t vscroll_inset = 0;
  // The vertical bar stays visible.
  bool keep_vscroll = false;
  // A table layout is running (nested passes return at once).
  bool layout_busy = false;
  // The bars' positions at the end of the last table layout.
  std::int32_t last_hpos = 0;
  std::int32_t last_vpos = 0;
};

// A drag of a column divider in the header.
struct ListColumnDrag {
  std::int32_t resize_start_x = 0;
  std::int32_t resize_start_width = 0;
  bool resizing = false;
  std::int32_t divider_column = 0;
};

// Cell editing, sorting and display options.
//
// The edit of one cell in place. The four values name the last edit begun and stay after it
// ends; the editor is a TextEdit on the host window, a child control of the table, bound to the
// window only while an edit is open.
struct ListCellEdit {
  std::string edit_text;
  std::int32_t edit_item = 0;
  std::int32_t edit_column = 0;
  // 1: scrolling the table ends the edit.
  std::int32_t edit_value = 0;
  // Runs on the window on behalf of the table until the edit ends: a copy starts without.
  Kept<Boxed<TextEdit>> editor;
};

// The events the program sees, each the routine it stores and its typed form; the window's end
// drops them all at once. Values after (host window, index), unless said:
struct ListRoutines {
  // An element pressed: (item, column, element).
  ControlEvent<std::int32_t, std::int32_t, std::int32_t> element_toggle_event;
  // A header pressed: (column).
  ControlEvent<std::int32_t> header_click_event;
  // A left click, and a double click: (item, column).
  ControlEvent<std::int32_t, std::int32_t> item_click_event;
  // The item that became current: (item).
  ControlEvent<std::int32_t> selection_event;
  ControlEvent<std::int32_t, std::int32_t> double_click_event;
  // The right button pressed and released: (the item under the pointer).
  ControlEvent<std::int32_t> right_down_event;
  ControlEvent<std::int32_t> right_up_event;
  // The hot item changed: (hot item, the hot item before).
  ControlEvent<std::int32_t, std::int32_t> hot_change_event;
  // Stored, never fired.
  ControlEvent<> spare_event;
  // An element's badge pressed: (item, column, element).
  ControlEvent<std::int32_t, std::int32_t, std::int32_t> element_press_event;
  // A press on a row's first image: (item).
  ControlEvent<std::int32_t> image_click_event;
  // A bar moved: (host window, position, last horizontal position, last vertical position, flag),
  // without the index.
  RoutineEvent<Leading<win::HWND>, std::int32_t, std::int32_t, std::int32_t, std::int32_t> scroll_event;
  // A divider dragged: (index, column, width), without the host window; an answer of 1 takes the
  // width.
  RoutineEvent<Leading<std::int32_t>, std::int32_t, std::int32_t> column_resize_event;
  // An item button pressed: (item, button, the address of the button's tip text for the call).
  ControlEvent<std::int32_t, std::int32_t, support::Value> item_button_event;
};

// The routines and the two switches beside them, which are not routines and outlive the window.
struct ListEvents : ListRoutines {
  bool image_click_enabled = false;
  bool last_scroll_flag = false;
};

}  // namespace toolkit

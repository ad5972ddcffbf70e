// DropDownList: the toolkit's drop-down list (CT_DROPDOWN), a windowless box that shows the caption
// of its current item, an optional icon at its left and an arrow button at its right. A press on
// the box opens a pop-up window right under the box that lists the items in a one-column table
// (ListTable); picking a row makes that item current and closes the pop-up.
//
// Two modes, fixed by creation:
//   editable   an inner TextEdit covers the text area; the caption follows the edit's text
//   list_only  no inner edit; the box draws its caption itself and a press anywhere on it opens
//              or closes the list
//
// The items live in the control (1-based, DropDownItem); the pop-up window and its table are made
// from them each time the list opens and go with the pop-up when it closes. The pop-up opens
// below the box when it fits in the work area of the screen, else above it (a box near a taskbar
// at the bottom), else on the side with more room, and is kept inside the work area on every side
// (place_drop_down).
//
// Events (ControlEvent members: the routine the program sets is called with 32-bit values;
// "window" is the host window, "index" this control's index): change (window, index) when the
// inner edit's text changes; open (window, index) before the pop-up is made, so it may still add
// items; select (window, index, item) after a pick made the item current; close (window, index)
// after the pop-up was told to close. A pick fires change (editable mode), select, close in that
// order. Keys in the open pop-up: the arrow keys move the table's current row, Enter picks it,
// Escape closes the list without a pick.
//
// Owns: its items with their bytes and texts, the box icon, the grey arrow, the list font, the
// inner edit, the pop-up window and its table. Texts and bytes are copied in and handed out as
// copies. The arrow image is one block shared by every drop-down list (set_arrow_image).
// User-interface thread only; the pop-up's close is posted and ends after the caller returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/font_record.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/graphics/skin_state.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

class Canvas;

// The colours and sizes a new drop-down list starts with.
inline constexpr std::int32_t DROP_DOWN_HIGHLIGHT_COLOUR = 0xB26600;
inline constexpr std::int32_t DROP_DOWN_DISABLED_TEXT_COLOUR = 0x808080;
// The arrow button's size when no button size is given.
inline constexpr std::int32_t DROP_DOWN_ARROW_BUTTON_SIZE = 16;
// The shortest box, and the height of the pop-up of an empty list.
inline constexpr std::int32_t DROP_DOWN_MIN_HEIGHT = 20;
inline constexpr std::int32_t DROP_DOWN_EMPTY_LIST_HEIGHT = 26;
// The hide effects of the pop-up: roll up toward the box below it, roll down toward the box above.
inline constexpr std::int32_t DROP_DOWN_HIDE_UP = 5;
inline constexpr std::int32_t DROP_DOWN_HIDE_DOWN = 6;

// The part of the box under a point.
enum class DropDownPart : std::int32_t { Text = 0, Button = 1, Icon = 2 };

// One item of the list.
struct DropDownItem {
  // Shown before the text in the pop-up, and in the box while the item is current.
  Bytes icon;
  std::string text;
  // The caller's value.
  std::int32_t data = 0;
  // A further text of the caller's, never shown.
  std::string extra_text;
};

// Where the pop-up goes: its top-left corner on the screen, and whether it lies above the box.
struct DropDownPlacement {
  win::POINT origin{};
  bool above = false;
};

// The pop-up of `size` for a box whose rectangle on the screen is `box`: one pixel below the box
// when it fits above the work area's bottom, else right above the box when it fits below its top,
// else on the side with more room; then moved to lie inside the work area (a pop-up larger than
// the work area starts at its left or top edge).
DropDownPlacement place_drop_down(const win::RECT& box, win::SIZE size, const win::RECT& work);

class DropDownList : public CopiesFrom<DropDownList, PressableControl> {
 public:
  // The box's settings, kept by the list as they are given.
  struct Box {
    std::int32_t max_list_height = 160;
    bool list_only = false;
    // Drawn at the left of the box.
    Bytes icon;
    // The box's border without a skin, the inner edit's frame and the pop-up's border.
    std::int32_t border_colour = 0;
    // 0: a 16-pixel arrow button; above 0: that many pixels at the right, no arrow, and a press
    // shows the whole box pressed.
    std::int32_t button_size = 0;
  };
  // The pop-up table's rows, scroll bar, grid and width, kept by the list as they are given (also
  // through the window's end).
  struct ListLook {
    std::int32_t row_height = 20;
    std::int32_t scroll_thickness = 12;
    std::int32_t scroll_style = 0;
    std::int32_t scroll_colour = 0xC0C0C0;
    std::int32_t grid_colour = 0xECECEC;
    // The pop-up table is this much wider than the pop-up, and its scroll-bar margin.
    std::int32_t width_extra = 20;
  };
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{120, 22};
    // A height below DROP_DOWN_MIN_HEIGHT becomes that.
    Placement place;
    // The first caption, also the inner edit's text.
    std::string text;
    // -1: none.
    std::int32_t back_colour = 0xFFFFFF;
    std::int32_t back_alpha = 200;
    std::int32_t border_alpha = 200;
    // The box's four-state skin; box_border_width comes from it.
    const SkinState* skin = nullptr;
    // The inner edit's alignment: 0 left, 1 centre, 2 right.
    std::int32_t text_align = 0;
    // The pop-up's vertical bar stays shown, also while every row fits.
    bool vscroll = false;
    // Replaces the arrow of every drop-down list.
    std::optional<Bytes> arrow_image;
    // The inner edit's font size; below 1 the theme's.
    std::int32_t text_size = 0;
    Box box;
    ListLook list;
  };

  DropDownList();
  // A copy takes the items, settings and texts; the pop-up, its table and the inner edit start
  // uncreated, as do the pressed and hover flags.
  DropDownList(const DropDownList& other) = default;
  DropDownList& operator=(const DropDownList& other) = default;
  // Destroys the pop-up when it is still open.
  ~DropDownList() override;

  void release_members() override;

  // ---- creation and items (drop_down_list.cpp) ----

  // The control index; the existing one when created already (the options are applied again), 0
  // when the host is not a managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);

  // Inserts at `index` (clamped to 1 .. count + 1; -1 appends); answers where the item stands.
  // current_index is not moved.
  std::int32_t add_item(const std::string& text, const Bytes& icon = {}, std::int32_t data = 0,
                        std::int32_t index = -1, const std::string& extra_text = {});
  // Answers the count after the call; an invalid index changes nothing.
  std::int32_t delete_item(std::int32_t index);
  // Every item goes; the current item becomes -1; the caption stays.
  void clear();
  std::int32_t count() const { return static_cast<std::int32_t>(m_state.items.size()); }
  // -1 for an invalid index.
  std::int32_t item_data(std::int32_t index) const;
  bool set_item_data(std::int32_t index, std::int32_t data);
  // Replaces what is given; the current item's text becomes the caption (repainted with redraw).
  bool set_item(std::int32_t index, std::optional<std::string> text = std::nullopt,
                std::optional<Bytes> icon = std::nullopt, bool redraw = true);
  // With a text, stores it first; empty for an invalid index.
  std::string item_extra_text(std::int32_t index, std::optional<std::string> text = std::nullopt);
  std::string item_text(std::int32_t index) const;
  Bytes item_icon(std::int32_t index) const;
  const std::vector<DropDownItem>& items() const { return m_state.items; }
  // Makes the first item whose text begins with `text` current; its index, or -1 (nothing
  // changes; an empty text never matches).
  std::int32_t find_text(const std::string& text);
  // The current item, -1 none.
  std::int32_t current() const { return m_state.current_index; }
  // Makes the item current (its icon and text go to the box); 0 for an invalid index.
  std::int32_t current(std::int32_t index, bool redraw = true);

  // ---- setters (drop_down_list.cpp); what concerns the pop-up applies at its next opening ----

  // With an icon given: stores it, lays the box out again and, with redraw, repaints.
  void set_icon(std::optional<Bytes> icon, bool redraw = true);
  void set_list_style(GridMode grid_mode, bool frame, std::int32_t back_colour, std::int32_t back_alpha,
                      std::int32_t border_colour);
  void set_grid_colour(std::int32_t colour);
  // The selected text colour is 0 when not given. Creation sets the highlight: call this after it.
  void set_highlight(std::int32_t colour, std::optional<std::int32_t> alpha = std::nullopt,
                     std::optional<bool> select_text_on_pick = std::nullopt,
                     std::optional<std::int32_t> selected_text_colour = std::nullopt);
  // The inner edit's right-up event (x, y, key state), which reaches it at the next create.
  void set_edit_right_up_handler(support::Routine routine);
  void when_edit_right_up(std::function<void(std::int32_t x, std::int32_t y, std::int32_t key_state)> callback) {
    m_edit_right_up_event.when(std::move(callback));
  }
  void set_clicks_ignored(bool ignored);
  // The alignments of the caption the box draws itself (0 near, 1 centre, 2 far); unset keeps.
  void set_text_alignment(std::optional<std::int32_t> vertical, std::optional<std::int32_t> horizontal);
  // An empty face becomes the default face, a size of 0 becomes 14.
  void set_list_font(const FontSpec& font);
  void set_change_event(support::Routine routine);
  void set_select_event(support::Routine routine);
  // The select routine as a typed callback: the 1-based item picked from the list.
  void when_selected(std::function<void(std::int32_t item)> callback) {
    m_state.select_event.when(std::move(callback));
  }
  void set_open_event(support::Routine routine);
  void set_close_event(support::Routine routine);
  // For code that knows a list only by its window and control index: hands item `item` to the
  // select routine of the drop-down list there, as a pick from its pop-up reports it (nothing
  // else of the list changes); false when no drop-down list is there.
  static bool report_pick(win::HWND window, std::int32_t index, std::int32_t item);

  // ---- the caption, layout, painting and the pop-up (drop_down_list_view.cpp) ----

  // The caption.
  std::string text() const;
  // Stores the caption, gives it to the inner edit and, with redraw, repaints; answers it.
  std::string text(const std::string& text, bool redraw = true);
  // The three parts of the box for a size (unset: the control's).
  void layout(std::optional<std::int32_t> width = std::nullopt, std::optional<std::int32_t> height = std::nullopt);
  // The part under a point in host-window coordinates.
  DropDownPart hit_test(std::int32_t x, std::int32_t y) const;
  // The inner edit onto text_area.
  void place_edit();
  void paint(PaintReason reason) override;
  // The box: background, skin or border, icon, own caption (list-only) and arrow.
  void draw_body(Canvas& canvas);
  // The arrow (up while pressed or open). With no canvas it draws on the layer on its own and
  // brings the window up to date. With a button size it only switches the pressed look.
  void draw_button(bool hot, bool pressed, Canvas* canvas = nullptr);
  // The caption of a list-only box; with no canvas on its own.
  void draw_text(Canvas* canvas = nullptr);

  // Opens the pop-up (nothing while open or while a closing pop-up still exists).
  void show_drop_down();
  // Fills the pop-up being made: the table, its look and its rows.
  void build_list_window();
  // A row picked: it becomes current, the pop-up closes; always true.
  bool on_list_select(std::int32_t item);
  // The list closed without a pick (nothing when closed).
  void close_list();
  // Runs the close whether or not the list is open.
  void close_drop_down();
  // The inner edit's text became the caption.
  void on_edit_changed();
  // Items, events, areas, the mouse's and focus's states and the settings of the state record go;
  // the other settings stay (also when the window ends).
  void reset();

  // ---- state ----

  bool list_only() const { return m_state.box.list_only; }
  bool list_open() const { return m_state.list_open; }
  bool just_closed() const { return m_just_closed; }
  const win::RECT& button_area() const { return m_state.button_area; }
  const win::RECT& icon_area() const { return m_state.icon_area; }
  const win::RECT& text_area() const { return m_state.text_area; }
  DropDownPart hover_part() const { return m_state.visual.hover_part; }
  bool button_hot() const { return m_state.visual.button_hot; }
  bool button_pressed() const { return m_state.visual.button_pressed; }
  bool mouse_inside() const { return m_state.visual.mouse_inside; }
  bool pressed_look() const { return m_state.visual.pressed_look; }
  std::int32_t box_border_width() const { return m_state.box_border_width; }
  std::int32_t max_list_height() const { return m_state.box.max_list_height; }
  std::int32_t list_row_height() const { return m_list_look.row_height; }
  std::int32_t highlight_colour() const { return m_state.highlight_colour; }
  std::int32_t highlight_alpha() const { return m_state.highlight_alpha; }
  const FontSpec& list_font() const { return m_list_font; }
  const Bytes& box_icon() const { return m_state.box.icon; }
  // The height the pop-up gets for the items now held.
  std::int32_t popup_height() const;
  SkinWindow& list_window();
  ListTable& list_table();
  TextEdit& inner_edit() { return m_inner_edit; }
  const TextEdit& inner_edit() const { return m_inner_edit; }

  // The arrow shared by every drop-down list (a built-in 10 x 10 right-pointing triangle until
  // replaced).
  static const Bytes& arrow_image();
  static void set_arrow_image(const Bytes& image);

 protected:
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;
  void on_window_end() override { reset(); }
  // The box is pressed on the pressable layer; what a press or release does depends on the part
  // of the box (DropDownPart) under the pointer.
  void on_press(std::int32_t part) override;
  void on_release(std::int32_t part, bool clicked) override;
  void on_pointer_move(const MouseEvent& event) override;
  void on_hover(bool inside) override;
  InputResult on_focus_gained(const FocusEvent& event) override;
  InputResult on_focus_lost(const FocusEvent& event) override;

 private:
  bool valid_index(std::int32_t index) const { return index >= 1 && index <= count(); }
  DropDownItem& item_at(std::int32_t index) { return m_state.items[static_cast<std::size_t>(index - 1)]; }
  const DropDownItem& item_at(std::int32_t index) const { return m_state.items[static_cast<std::size_t>(index - 1)]; }
  // Focus to the inner edit (the host's MSG_MOVE_FOCUS), as after every close.
  void focus_inner_edit();
  // A key in the open pop-up's table: Enter picks, Escape closes, the first arrow takes the
  // first row when none is current and every arrow keeps the current row in view; false for
  // other keys and for an arrow that moved the row.
  bool on_list_key(std::uint32_t key);
  // True while the left button is held down with the pointer on the box.
  bool press_on_box() const;

  // What the mouse and the focus did to the box: bound to the control on its window.
  struct VisualState {
    DropDownPart hover_part = DropDownPart::Text;
    bool button_hot = false;
    bool button_pressed = false;
    bool mouse_inside = false;
    bool pressed_look = false;
  };
  // What the window's end puts back, at once: each member's default is the value it goes back
  // to. The settings outside it stay with a destroyed box.
  struct State {
    // Settings.
    Box box{.max_list_height = 0};
    std::int32_t box_border_width = 0;
    std::int32_t highlight_colour = 0;
    std::int32_t highlight_alpha = 0;
    bool select_text_on_pick = false;
    // Layout.
    win::RECT button_area{};
    win::RECT icon_area{};
    win::RECT text_area{};
    // Content.
    std::vector<DropDownItem> items;
    std::int32_t current_index = 0;
    // Events.
    ControlEvent<> change_event;
    ControlEvent<std::int32_t> select_event;
    ControlEvent<> open_event;
    ControlEvent<> close_event;
    Fresh<VisualState> visual;
    Fresh<bool> list_open;
  };
  State m_state;

  // Settings a destroyed box keeps.
  std::int32_t m_box_border_alpha = 0;
  // All 0 until the first creation.
  ListLook m_list_look{.row_height = 0, .scroll_thickness = 0, .scroll_colour = 0, .grid_colour = 0, .width_extra = 0};
  ControlEvent<std::int32_t, std::int32_t, std::int32_t> m_edit_right_up_event;
  bool m_clicks_ignored = false;
  Bytes m_grey_arrow;
  std::int32_t m_box_text_line_align = 1;
  std::int32_t m_box_text_align = 0;
  FontSpec m_list_font;
  GridMode m_list_grid_mode = GridMode::None;
  bool m_list_frame_shown = false;
  std::int32_t m_list_back_colour = 0;
  std::int32_t m_list_back_alpha = 0;
  bool m_list_vscroll_shown = false;
  std::int32_t m_list_selected_text_colour = 0;
  Fresh<bool> m_just_closed;

  // The inner edit of editable mode, and the pop-up with its table while the list is open: each
  // bound to this control's window, so a copy starts with its own, uncreated.
  Kept<TextEdit> m_inner_edit;
  // Made on first use (the window class admits no wrapper); the table is made anew at each
  // opening, as the one before went with its pop-up.
  Kept<std::unique_ptr<SkinWindow>> m_list_window;
  Kept<std::unique_ptr<ListTable>> m_list_table;
};

}  // namespace toolkit

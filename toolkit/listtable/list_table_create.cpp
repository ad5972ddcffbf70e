// The list and table control's creation: the defaults of both variants, the base control, the tip
// window with the control's own tool, the first column of a table.
#include <cmath>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/window_table.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit {

namespace {

// The first column of a new table.
ListColumn first_column(std::int32_t width) {
  ListColumn c;
  c.width = width;
  c.element_border_colour = LIST_ACCENT_COLOUR;
  return c;
}

// Zero and negative values both give the fallback: positive_or(-5, 30) is 30, positive_or(12, 30)
// is 12.
std::int32_t positive_or(std::int32_t value, std::int32_t fallback) { return value > 0 ? value : fallback; }

// The style of both bars: strong bars are rounded, and arrows have the bar's default size.
ScrollBar::Look bar_look(const ListScrollBarOptions& o) {
  return {.rounded = o.strong, .arrow_size = o.arrows ? SCROLL_DEFAULT_ARROW_SIZE : 0};
}

}  // namespace

// The geometry handed over goes to the base first, and the options then overwrite parts of it
// through g. Fields not assigned here keep the values of the view being replaced.
ListView::ListView(const ListGeometry& kept, const ListCreateOptions& o) : ListTableView(kept) {
  ListGeometry& g = m_geometry;
  g.item_width = positive_or(o.item_width, ListCreateOptions::DEFAULT_ITEM_SIZE);
  g.item_height = positive_or(o.item_height, ListCreateOptions::DEFAULT_ITEM_SIZE);
  // Zero asks for a derived size: an item width of 64 gives 38.4, cut to 38, and a zero height
  // then takes that same 38. This must follow the item width, which may itself have come from the
  // default.
  g.image_width = o.image_width != 0 ? o.image_width : static_cast<std::int32_t>(0.6 * g.item_width);
  g.image_height = o.image_height != 0 ? o.image_height : g.image_width;
  g.column_gap = 1.0F;
  g.line_gap = 1.0F;
  g.margin_left = 10;
  g.margin_top = 5;
  // The distance from the control's right edge to the bar's left edge, which create_vscroll
  // subtracts from the width. With thickness 8 and margin 2 it is 10, so in a control 200 wide the
  // bar starts at 190 and leaves 2 free.
  g.vscroll_inset = o.scroll_bar.thickness + o.scroll_bar.margin;
}

TableView::TableView(const ListGeometry& kept, const TableCreateOptions& o) : ListTableView(kept) {
  ListGeometry& g = m_geometry;
  g.keep_vscroll = o.keep_vscroll;
  g.row_height = positive_or(o.row_height, TableCreateOptions::DEFAULT_ROW_HEIGHT);
  // Needs row_height settled first, as it is the fallback twice over. With rows of 30, an omitted,
  // zero or negative value gives 30, and 50 stays 50.
  g.current_row_height = positive_or(o.current_row_height.value_or(g.row_height), g.row_height);
  g.header_visible = o.header_visible;
  if (g.header_visible) g.header_height = o.header_height;
  g.margin_left = 1;
  g.margin_top = 1;
  g.frame_inset = 0;
  g.vscroll_inset = o.scroll_bar.thickness + o.scroll_bar.margin;
}

std::unique_ptr<ListTableView> ListTableView::at_window_end() const {
  ListGeometry kept = m_geometry;
  // The cast limits the reset to the ListWindowGeometry part of the copy; the other fields carry
  // over into the plain ListView returned. This view itself is unchanged.
  static_cast<ListWindowGeometry&>(kept) = {};
  return std::make_unique<ListView>(kept);
}

ListTable::ListTable() = default;
ListTable::ListTable(const ListTable& other) = default;
ListTable& ListTable::operator=(const ListTable& other) = default;
ListTable::~ListTable() = default;

// This does not call end_edit, so text typed in an open editor is not written back here; the cells
// go with the model anyway.
void ListTable::release_members() {
  ControlBase::release_members();
  m_tooltip.destroy();
  m_model.clear();
  m_selection = {};
  m_column_drag = ListColumnDrag{};
  m_edit = {};
}

// The part of creation both variants share. It returns the control's index, or 0 on failure, at
// which create_list and create_table stop before touching the model or the view.
std::int32_t ListTable::create_base(win::HWND host, const Placement& place, std::int32_t type,
                                    std::int32_t back_colour, std::int32_t back_alpha) {
  // A control that already has an index or a host window is refused, as is a host not found in the
  // window table. These tests come before any member is written.
  if (get_index() > 0 || has_host_window() != 0 || window_index_of(host) < 1) return 0;
  set_host_window(host);
  m_colours.back_colour = back_colour;
  m_colours.back_alpha = back_alpha;
  // The alpha travels in the second colour, the same channel set_background uses for the
  // background painter.
  const std::int32_t index = create_control(host, {.place = place.sized(ListCreateOptions::DEFAULT_SIZE),
                                                   .back_colour = back_colour,
                                                   .second_colour = back_alpha,
                                                   .focusable = true,
                                                   .visible = true,
                                                   .disabled = false,
                                                   .type = type});
  if (index <= 0) return 0;
  m_model.clear();
  // The tip window has to exist before a tool is added to it. The control's own tool starts
  // without text and covers the control's bounds, which are known once create_control has
  // succeeded.
  m_tooltip.create(host);
  m_tooltip.add_tool(std::string(), LIST_CONTROL_TOOL_ID, get_bounds());
  m_colours.item_text_colour = LIST_NO_COLOUR;
  m_colours.selected_text_colour = resolve_theme_font().colour;
  m_selection.selected_indices.clear();
  return index;
}

std::int32_t ListTable::create_list(win::HWND host, const ListCreateOptions& o) {
  const std::int32_t index = create_base(host, o.place, CT_LIST, o.back_colour.value_or(SYSTEM_BUTTON_FACE_COLOUR),
                                         o.back_alpha);
  if (index == 0) return 0;
  m_model.reset(ListVariant::List);
  // The new view is built from the old one's geometry before replace drops the old one. It must be
  // in place before create_vscroll, which reads vscroll_inset from it.
  m_view.replace(std::make_unique<ListView>(m_view->geometry(), o));
  // Assigning through the base reference replaces just the ListItemLook part of the style; the
  // remaining options are copied one by one below.
  static_cast<ListItemLook&>(m_style) = o.look;
  m_style.show_border = o.show_border;
  m_style.multi_select = o.multi_select;
  m_style.list_option = o.list_option;
  static_cast<ListFrameColours&>(m_colours) = o.frame;
  // Hot and selected items share one highlight colour, so their alphas are what can set them
  // apart.
  m_colours.hot_colour = o.highlight_colour;
  m_colours.selected_colour = o.highlight_colour;
  m_colours.hot_alpha = o.hot_alpha;
  m_colours.selected_alpha = o.selected_alpha;

  create_vscroll(o.scroll_bar, o.scroll_bar.hover_only, false);
  layout_list();
  layout_items();
  return index;
}

std::int32_t ListTable::create_table(win::HWND host, const TableCreateOptions& o) {
  const std::int32_t index = create_base(host, o.place, CT_TABLE, o.back_colour.value_or(SYSTEM_BUTTON_FACE_COLOUR),
                                         o.back_alpha);
  if (index == 0) return 0;
  // A new table already holds this column, so columns inserted later come in addition to it.
  m_model.reset(ListVariant::Table, first_column(o.first_column_width));
  m_view.replace(std::make_unique<TableView>(m_view->geometry(), o));
  ListStyle& s = m_style;
  static_cast<TableLook&>(s) = o.look;
  s.show_border = o.show_border;
  s.multi_select = o.multi_select;
  s.square_highlight = o.square_highlight;
  // The null test must come first, because is_ready is called through the pointer. The skin is
  // copied only when the flag is set, so check has_element_skin before relying on element_skin.
  s.has_element_skin = o.element_skin != nullptr && o.element_skin->is_ready();
  if (s.has_element_skin) s.element_skin = *o.element_skin;
  s.hand_cursor = hand_cursor();

  ListColours& c = m_colours;
  static_cast<TableBorderColours&>(c) = o.border;
  // Unlike a list, a table takes its highlight colours and alphas from constants rather than
  // options. The fill and header values can be changed later through set_background and
  // set_header_style.
  c.hot_colour = LIST_ACCENT_COLOUR;
  c.selected_colour = LIST_ACCENT_COLOUR;
  c.hot_alpha = 30;
  c.selected_alpha = 60;
  c.fill_alpha = 240;
  c.header_colour = LIST_ACCENT_COLOUR;
  c.header_alpha = 100;

  create_hscroll(o.scroll_bar);
  // One option drives two opposite settings: a kept bar is visible from the start and not revealed
  // by hovering, any other starts hidden and appears on hover.
  create_vscroll(o.scroll_bar, !o.keep_vscroll, o.keep_vscroll);
  // Comes last, once the column, the row geometry and both bars are in place.
  table_relayout();
  return index;
}

// Call this after create_base and after the view is replaced: the bar takes this control's index
// as its parent and its position from the view's geometry.
void ListTable::create_vscroll(const ListScrollBarOptions& o, bool hover_reveal, bool visible) {
  m_vscroll->create(get_host_window(), {.place = {.parent = get_index(),
                                                  .left = width() - m_view->geometry().vscroll_inset,
                                                  .top = 2,
                                                  .width = o.thickness},
                                        .settings = {.base_colour = o.colour.value_or(0), .hover_reveal = hover_reveal},
                                        .look = bar_look(o),
                                        .visible = false});
  m_vscroll->set_visible(visible ? 1 : 0);
  // The handler captures this, so the control must stay alive at the same address for as long as
  // the bar can report a position.
  m_vscroll->when_position_changed([this](std::int32_t position) { on_scrolled(position); });
}

// The bar sits on the bottom edge: height 300 and thickness 8 put its top at 292. It is hidden
// right after creation.
void ListTable::create_hscroll(const ListScrollBarOptions& o) {
  m_hscroll->create(get_host_window(), {.place = {.parent = get_index(),
                                                  .left = m_view->geometry().frame_inset,
                                                  .top = height() - o.thickness,
                                                  .height = o.thickness},
                                        .settings = {.base_colour = o.colour.value_or(0)},
                                        .look = bar_look(o)});
  m_hscroll->set_visible(0);
  m_hscroll->when_position_changed([this](std::int32_t position) { on_scrolled(position); });
}

}  // namespace toolkit

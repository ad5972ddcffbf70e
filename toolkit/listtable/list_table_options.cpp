// The smaller options of the control: how it looks and reacts (the header font, the image and
// text boxes, gaps, the highlight, frames), four further routines, read access to the member bars,
// and three per-item values. Each only stores; the next layout or paint shows the change.
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_images.h"

namespace toolkit {

namespace {

void apply_offsets(RectF& box, const ListBoxOffsets& o) {
  store_given(box.x, o.left);
  store_given(box.y, o.top);
  store_given(box.width, o.width);
  store_given(box.height, o.height);
}

const ScrollBar& bar_of(const VScrollBar& v, const HScrollBar& h, bool horizontal) {
  if (horizontal) return h;
  return v;
}

}  // namespace

// ---- the member bars ----

std::int32_t ListTable::scroll_maximum(bool horizontal) const {
  return bar_of(*m_vscroll, *m_hscroll, horizontal).maximum();
}

std::int32_t ListTable::scroll_position(bool horizontal) const {
  return bar_of(*m_vscroll, *m_hscroll, horizontal).position();
}

ScrollPartRects ListTable::scroll_bar_parts(bool horizontal) const {
  return bar_of(*m_vscroll, *m_hscroll, horizontal).part_rects();
}

VScrollBar ListTable::vscroll_bar() const { return *m_vscroll; }

HScrollBar ListTable::hscroll_bar() const { return *m_hscroll; }

// ---- routines ----

bool ListTable::set_image_click(bool enabled) {
  if (!m_view->has_columns()) return false;
  m_events.image_click_enabled = enabled;
  return true;
}

bool ListTable::set_image_click_event(support::Routine routine) {
  if (!m_view->has_columns() || !routine) return false;
  m_events.image_click_event.set(std::move(routine));
  return true;
}

void ListTable::set_scroll_event(support::Routine routine) { m_events.scroll_event.set(std::move(routine)); }
void ListTable::set_column_resize_event(support::Routine routine) {
  m_events.column_resize_event.set(std::move(routine));
}
void ListTable::set_item_button_event(support::Routine routine) { m_events.item_button_event.set(std::move(routine)); }

// ---- appearance ----

void ListTable::set_header_font(const std::string& face, std::int32_t colour, std::int32_t size, std::int32_t style) {
  m_style.header_font = FontSpec{.face = face, .size = size, .style = style, .colour = colour};
}

void ListTable::set_image_offsets(const ListBoxOffsets& offsets) {
  apply_offsets(m_view->geometry().image_offsets, offsets);
}
void ListTable::set_text_offsets(const ListBoxOffsets& offsets) {
  apply_offsets(m_view->geometry().text_offsets, offsets);
}
void ListTable::set_subtitle_gap(std::int32_t pixels) { m_view->geometry().subtitle_gap = pixels; }
void ListTable::set_paint_value(bool always_show_buttons) { m_style.always_show_buttons = always_show_buttons; }

bool ListTable::whole_row_highlight(std::optional<bool> whole) {
  store_given(m_style.whole_row_highlight, whole);
  return m_style.whole_row_highlight;
}

std::int32_t ListTable::set_unselected_frame(std::optional<std::int32_t> colour, std::optional<std::int32_t> alpha) {
  store_given(m_colours.unselected_frame_colour, colour);
  store_given(m_colours.unselected_frame_alpha, alpha);
  return m_colours.unselected_frame_alpha;
}

void ListTable::set_list_gaps(std::int32_t adjustment, std::optional<float> line_gap, std::optional<bool> widen) {
  ListGeometry& g = m_view->geometry();
  g.column_gap_adjust = adjustment;
  // No gap (or none given) is the one-pixel default.
  g.line_gap = line_gap.value_or(0.0F) != 0.0F ? *line_gap : 1.0F;
  store_given(g.column_gap_widen, widen);
}

// ---- item values ----

std::int32_t ListTable::item_back_colour(std::int32_t item, std::optional<std::int32_t> colour) {
  if (!m_model.valid_item(item)) return 0;
  ListItem& it = m_model.item_at(item);
  store_given(it.back_colour, colour);
  return it.back_colour;
}

Bytes ListTable::cell_image(std::int32_t item, std::int32_t column) const {
  // Column 1 is the row itself, whose image item_image gives.
  if (column < 2) return {};
  const ListCell* c = cell(item, column);
  return c != nullptr ? c->image : Bytes{};
}

bool ListTable::set_item_buttons(std::int32_t item, const ListItemButtonsUpdate& u) {
  if (!m_view->has_item_buttons() || !m_model.valid_item(item)) return false;
  ListItem& it = m_model.item_at(item);
  std::vector<ListItemButton>& buttons = it.buttons;
  // The normal images decide how many buttons there are; a button without a normal image has no
  // size, and the hit test passes it by.
  if (u.images) buttons.resize(u.images->size());
  // Each array given replaces that part of every button; a shorter one leaves the rest empty.
  const auto replace = [&buttons](const auto& values, auto ListItemButton::*field) {
    if (!values) return;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
      buttons[k].*field = k < values->size() ? (*values)[k] : std::remove_reference_t<decltype(buttons[k].*field)>{};
    }
  };
  replace(u.images, &ListItemButton::image);
  replace(u.hot_images, &ListItemButton::hot_image);
  replace(u.pressed_images, &ListItemButton::pressed_image);
  replace(u.offsets, &ListItemButton::offset);
  store_given(it.button_layer, u.layer);
  it.button_state = 0;
  for (ListItemButton& b : buttons) {
    const ImageExtent size = encoded_image_size(b.image);
    b.width = size.width;
    b.height = size.height;
  }
  return true;
}

}  // namespace toolkit

// What a table cell draws besides its texts: its elements (button faces with their badges), the
// elements anchored next to the measured texts, and the cell's gauge.
#include "toolkit/controls/button_face.h"
#include "toolkit/controls/progress_bar_painter.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/font_values.h"
#include "toolkit/listtable/list_model.h"
#include "toolkit/listtable/list_selection.h"
#include "toolkit/listtable/list_table_view.h"
#include "toolkit/listtable/list_table_arithmetic.h"
#include "toolkit/listtable/list_table_paint_helpers.h"

namespace toolkit {

namespace {

using list_table_detail::clip_to;
using list_table_detail::trunc_int;

// The kinds of anchored elements: beside the main text (left, right) and the subtitle.
constexpr std::int32_t LEFT_OF_TEXT = 3;
constexpr std::int32_t RIGHT_OF_TEXT = 4;
constexpr std::int32_t LEFT_OF_SUBTITLE = 5;
constexpr std::int32_t RIGHT_OF_SUBTITLE = 6;
// A gauge's distance from the cell's edge.
constexpr std::int32_t GAUGE_MARGIN = 3;

// The four codes are contiguous, so one range test covers them. The flow in
// list_table_geometry.cpp tests the same 3 to 6, and both tests must change together.
bool is_anchored(std::int32_t align) { return align >= LEFT_OF_TEXT && align <= RIGHT_OF_SUBTITLE; }

// Any mode other than 1 and 2 falls back to the flat look.
ButtonLook look_of(std::int32_t face_mode) {
  if (face_mode == 2) return ButtonLook::StateImages;
  if (face_mode == 1) return ButtonLook::Style;
  return ButtonLook::Flat;
}

}  // namespace

// Gives the width of the element standing left of the main text or the subtitle, or 0 when there
// is none. The recorded index counts from 1, so 0 means no element. The width comes from the
// element's rectangle, which must have been set by a geometry pass before.
std::int32_t TableView::anchored_width(const ListCell& c, bool subtitle) {
  const std::int32_t index = subtitle ? c.subtitle_left_element : c.text_left_element;
  if (index < 1 || index > static_cast<std::int32_t>(c.elements.size())) return 0;
  const win::RECT& r = c.elements[static_cast<std::size_t>(index - 1)].rect;
  return r.right - r.left;
}

// Moves an anchored element beside the measured text without changing its size, and returns its
// bottom edge, or 0 when the cell or element does not exist. The text boxes must already be
// measured. An element that is not anchored keeps its rectangle. The badge is not moved here, so
// element_geometry has to follow.
std::int32_t TableView::attach_to_text(const ListViewHost& host, std::int32_t item_index, std::int32_t column,
                                       std::int32_t element) {
  if (host.model.cell(item_index, column) == nullptr) return 0;
  ListCell& c = host.model.cell_at(item_index, column);
  if (element < 1 || element > static_cast<std::int32_t>(c.elements.size())) return 0;
  ListCellElement& e = c.elements[static_cast<std::size_t>(element - 1)];
  const std::int32_t w = e.rect.right - e.rect.left;
  const std::int32_t h = e.rect.bottom - e.rect.top;
  std::int32_t left = e.rect.left;
  std::int32_t top = e.rect.top;
  if (is_anchored(e.align)) {
    const bool subtitle = e.align >= LEFT_OF_SUBTITLE;
    const RectF& box = subtitle ? c.subtitle_box : c.text_box;
    const std::int32_t bx = trunc_int(box.x);
    const std::int32_t by = trunc_int(box.y);
    const std::int32_t bw = trunc_int(box.width);
    const std::int32_t bh = trunc_int(box.height);
    // A left element ends where the text begins: with the text at 40 and a width of 16 it starts
    // at 24.
    if (e.align == LEFT_OF_TEXT || e.align == LEFT_OF_SUBTITLE) {
      left = bx - w;
    } else {
      // Right of the first column's subtitle sits 2 pixels closer.
      left = bx + bw - (e.align == RIGHT_OF_SUBTITLE && column == 1 ? 2 : 0);
    }
    // Centres the element on the text and lifts it by 1 pixel, or by 2 beside a subtitle. For a
    // text at 10 with height 14 and an element 20 high, that is 10 + 3 + ... taken as 10 - 3 - 1 =
    // 6, or 5 for a subtitle.
    top = trunc_int(by - (h - bh) / 2.0 - (subtitle ? 2 : 1));
  }
  e.rect = {left, top, left + w, top + h};
  return e.rect.bottom;
}

// Draws one element and then its badge, both clipped to the given rectangle. While it draws, the
// control's custom draw arguments name the element, and they are cleared at the end.
void TableView::paint_cell_element(const ListViewHost& host, std::int32_t item_index, std::int32_t column,
                                   std::int32_t element, Canvas& canvas, const win::RECT& clip) {
  if (host.model.cell(item_index, column) == nullptr) return;
  const ListCell& c = host.model.cell_at(item_index, column);
  if (element < 1 || element > static_cast<std::int32_t>(c.elements.size())) return;
  const ListCellElement& e = c.elements[static_cast<std::size_t>(element - 1)];
  // Leaving here is still free of cleanup, because the custom draw arguments are set only below.
  if (!e.in_use || e.hidden) return;
  const bool first = column == 1;
  // The first column passes the element number in second place. Other columns pass the column
  // minus 1 there and the element third: item 5, column 3, element 2 gives 5, 2, 2.
  if (first) {
    host.control.set_custom_draw_args(item_index, element, 0, 0, "表项索引|列索引");
  } else {
    host.control.set_custom_draw_args(item_index, column - 1, element, 0, "表项索引|列索引|按钮索引");
  }
  clip_to(canvas, clip);
  // The text's place is known only once it is measured, so anchored elements are moved at paint
  // time, and the badge after them because it is placed from the element's rectangle. The
  // reference e points into the same cell, so the code below reads the moved rectangle.
  if (is_anchored(e.align)) {
    attach_to_text(host, item_index, column, element);
    element_geometry(host, item_index, column, element);
  }

  ButtonFace face;
  face.x = e.rect.left;
  face.y = e.rect.top;
  if (first) {
    // The first column's elements end at that column's width.
    face.width = e.rect.right - e.rect.left;
    face.height = e.rect.bottom - e.rect.top;
    // With a column width of 120, an element at 100 that is 30 wide is drawn 20 wide.
    const std::int32_t limit = host.model.column_at(1).width;
    if (face.x + face.width > limit) face.width = limit - face.x;
    // A pressed element of the first column is drawn checked: with the pressed face.
    face.hot = e.pressed;
    face.hot_pressed = e.pressed;
  } else {
    // Here the size comes from the element's own width and height, not from its rectangle. A
    // rectangle set through set_element_rect therefore moves the face in these columns but does
    // not resize it, while in the first column it does both.
    face.width = e.width;
    face.height = e.height;
    take_font(face, host.control.resolve_theme_font());
  }
  face.text = e.text;
  face.icon = e.image;
  face.disabled_icon = e.grey_image;
  face.accent_colour = e.border_colour;
  face.text_colour = e.text_colour;
  face.disabled_text_colour = e.disabled_text_colour;
  face.flat_align = e.align;
  face.hot_frame = e.show_image;
  face.look = look_of(e.face_mode);
  face.images = {e.normal_face, e.hot_face, e.pressed_face, e.disabled_face};
  face.hover = e.hot;
  face.pressed = e.badge_pressed;
  face.disabled = e.disabled;
  face.icon_above = e.face_option != 0;
  // The state-image look never uses the control's element skin.
  SkinState skin;
  // The face keeps only a pointer to the skin, so the copy is declared outside this block and
  // lives until the face has been drawn.
  if (e.face_mode != 2 && host.style.has_element_skin) {
    skin = host.style.element_skin;
    face.skin = &skin;
  }
  face.align = e.text_align;
  face.style = e.style;
  draw_button_face(canvas, face);
  // The clip is set again after each face, so the next drawing starts from the cell's clip
  // whatever the face drawing did to it.
  clip_to(canvas, clip);

  // A badge shows while its element is hot, or always when it asks to.
  if (e.has_badge && (e.badge.always_shown || e.hot)) {
    // The position comes from badge_rect, which element_geometry computed; the size is taken from
    // the badge itself.
    const ListElementBadge& b = e.badge;
    ButtonFace badge;
    badge.x = e.badge_rect.left;
    badge.y = e.badge_rect.top;
    badge.width = b.width;
    badge.height = b.height;
    badge.look = ButtonLook::StateImages;
    badge.images = {b.normal_image, b.hot_image, b.pressed_image, b.disabled_image};
    badge.hover = e.badge_hot;
    badge.pressed = e.badge_pressed;
    badge.disabled = e.badge_disabled;
    badge.style = e.style;
    draw_button_face(canvas, badge);
    clip_to(canvas, clip);
  }
  host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
}

// Corrects a gauge's horizontal place after element_metric has computed it. Top and bottom are
// never touched, since they belong to the gauge's own row.
void ListTableView::settle_gauge_place(const ListViewHost& host, std::int32_t item_index, std::int32_t column) {
  if (host.model.cell(item_index, column) == nullptr) return;
  ListCellGauge& g = host.model.cell_at(item_index, column).gauge;
  // An empty place takes item 1's left and right, when item 1 has that cell.
  if (g.rect.right - g.rect.left <= 0 && host.model.item_count() >= 2 && item_index != 1 &&
      host.model.cell(1, column) != nullptr) {
    // Item 1 serves as the pattern for its column, so its gauge has to be placed before those of
    // later items can borrow from it.
    const win::RECT& model = host.model.cell(1, column)->gauge.rect;
    g.rect.left = model.left;
    g.rect.right = model.right;
  }
  // A near-aligned gauge may start from 0 to 3 pixels inside its cell; otherwise it is put back at
  // 3 with its width kept. In a cell at 100, a gauge from 90 to 140 moves to 103 to 153, while one
  // starting at 102 stays.
  if (column >= 2 && g.h_align == 1) {
    const std::int32_t x0 = trunc_int(host.model.cell(item_index, column)->bounds.x);
    if (g.rect.left < x0 || g.rect.left > x0 + GAUGE_MARGIN) {
      const std::int32_t w = g.rect.right - g.rect.left;
      g.rect.left = x0 + GAUGE_MARGIN;
      g.rect.right = g.rect.left + w;
    }
  }
}

// Draws the gauge from the rectangle that element_metric stored, so placing must come first. A
// missing cell or a disabled gauge draws nothing.
void TableView::paint_cell_gauge(const ListViewHost& host, std::int32_t item_index, std::int32_t column, Canvas& canvas) {
  const ListCell* c = host.model.cell(item_index, column);
  if (c != nullptr && c->gauge.enabled) {
    const ListCellGauge& g = c->gauge;
    if (column == 1) {
      host.control.set_custom_draw_args(item_index, 0, 0, 0, "项目索引");
    } else {
      host.control.set_custom_draw_args(item_index, column - 1, 0, 0, "项目索引|列索引");
    }
    draw_progress_bar(canvas, {.x = g.rect.left,
                               .y = g.rect.top,
                               .width = g.rect.right - g.rect.left,
                               .height = g.rect.bottom - g.rect.top,
                               .maximum = g.maximum,
                               .position = g.value,
                               .show_text = g.show_text,
                               .background_colour = g.back_colour,
                               .background_alpha = g.back_alpha,
                               .fill_colour = g.fill_colour,
                               .fill_alpha = g.fill_alpha,
                               .text_colour = g.text_colour,
                               .shape = static_cast<std::int32_t>(g.square ? ProgressShape::Rectangle
                                                                           : ProgressShape::RoundedWithBackground),
                               .no_border = g.flat});
  }
  // This stands outside the condition, so the arguments are empty afterwards whether or not a
  // gauge was drawn.
  host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
}

}  // namespace toolkit

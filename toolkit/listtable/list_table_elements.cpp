// What a table cell carries besides its texts: adding elements, their colours, faces and
// rectangles and the questions about them; the cell's gauge; the cell's picture. Element layout,
// removal and the element flags are in list_table_element_layout.cpp.
#include <algorithm>

#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_arithmetic.h"
#include "toolkit/listtable/list_table_images.h"

namespace toolkit {

namespace {

using list_table_detail::trunc_int;

// An element added without a size is this much narrower than its column, and this high.
constexpr std::int32_t ELEMENT_WIDTH_INSET = 6;
constexpr std::int32_t DEFAULT_ELEMENT_HEIGHT = 18;
// The caption colour of a disabled element, and its caption centred.
constexpr std::int32_t DISABLED_ELEMENT_TEXT = 0x606060;
constexpr std::int32_t CENTRED_CAPTION = 1;
// The face mode whose element shows its four face images.
constexpr std::int32_t FACE_IMAGES = 2;
// A gauge enabled without a size or range.
constexpr std::int32_t GAUGE_WIDTH_INSET = 6;
constexpr std::int32_t DEFAULT_GAUGE_HEIGHT = 15;
constexpr std::int32_t DEFAULT_GAUGE_MAXIMUM = 100;
constexpr std::int32_t GAUGE_BACK_ALPHA = 50;
constexpr std::int32_t GAUGE_FILL_ALPHA = 200;

// The four faces of face mode 2: those not given are the normal face.
struct Faces {
  Bytes normal, hot, pressed, disabled;
};
Faces faces_of(const Bytes& normal, const std::optional<Bytes>& hot, const std::optional<Bytes>& pressed,
               const std::optional<Bytes>& disabled) {
  return {normal, hot.value_or(normal), pressed.value_or(normal), disabled.value_or(normal)};
}
void put_faces(ListCellElement& e, const Faces& f) {
  e.normal_face = f.normal;
  e.hot_face = f.hot;
  e.pressed_face = f.pressed;
  e.disabled_face = f.disabled;
}

// A badge given with a normal image, its missing images and size taken from that image.
ListElementBadge completed_badge(const ListElementBadge& given) {
  ListElementBadge b = given;
  for (Bytes* image : {&b.hot_image, &b.pressed_image, &b.disabled_image}) {
    if (image->empty()) *image = b.normal_image;
  }
  const ImageExtent size = encoded_image_size(b.normal_image);
  if (b.width < 1) b.width = trunc_int(size.width);
  if (b.height < 1) b.height = trunc_int(size.height);
  return b;
}

}  // namespace

// ---- adding ----

std::int32_t ListTable::add_cell_element(std::int32_t item_index, std::int32_t column, const ListElementOptions& o) {
  if (!valid_item(item_index) || !valid_column(column)) return -1;
  if (o.face_mode == FACE_IMAGES && o.normal_face.empty()) return -1;

  ListCell& c = cell_at(item_index, column);
  // A fresh cell's one spare element is taken over; every later element is appended.
  if (!(c.elements.size() == 1 && !c.elements.front().in_use)) c.elements.emplace_back();
  const auto number = static_cast<std::int32_t>(c.elements.size());
  ListCellElement& e = c.elements.back();
  e.image = o.image;
  if (!o.image.empty()) e.grey_image = grey_copy(o.image);
  e.text = o.text;
  e.width = o.width.value_or(column_at(column).width - ELEMENT_WIDTH_INSET);
  e.height = o.height.value_or(DEFAULT_ELEMENT_HEIGHT);
  e.in_use = true;
  e.tip = o.tip;
  e.align = o.align;
  e.text_colour = o.text_colour;
  e.style = o.style;
  e.border_colour = o.border_colour.value_or(column_at(column).element_border_colour);
  e.disabled_text_colour = DISABLED_ELEMENT_TEXT;
  e.show_image = true;
  e.face_option = o.face_option;
  e.face_mode = o.face_mode;
  e.text_align = CENTRED_CAPTION;
  if (o.face_mode == FACE_IMAGES) put_faces(e, faces_of(o.normal_face, o.hot_face, o.pressed_face, o.disabled_face));
  if (column >= 2) e.offset = o.offset;
  if (o.badge && !o.badge->normal_image.empty()) {
    e.has_badge = true;
    e.badge = completed_badge(*o.badge);
  }
  if (o.redraw) {
    item_geometry(item_index, column);
    repaint_item(item_index);
  }
  return number;
}

// ---- colours, faces and rectangles ----

bool ListTable::set_cell_element_colours(const ListElementTarget& target, const ListElementColours& colours,
                                         bool repaint) {
  const ElementScope scope = element_scope(target);
  if (scope == ElementScope::Refused) return false;
  for (const ElementSlot& slot : elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    store_given(e.border_colour, colours.border_colour);
    store_given(e.text_colour, colours.text_colour);
    store_given(e.disabled_text_colour, colours.disabled_text_colour);
  }
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Layout, true);
  return true;
}

bool ListTable::set_cell_element_images(const ListElementTarget& target, const ListElementFaces& faces, bool repaint) {
  const ElementScope scope = element_scope(target);
  if (scope == ElementScope::Refused) return false;
  const bool with_faces = faces.face_mode == FACE_IMAGES;
  if (with_faces && faces.normal_face.empty()) return false;
  const Faces four = faces_of(faces.normal_face, faces.hot_face, faces.pressed_face, faces.disabled_face);
  for (const ElementSlot& slot : elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    store_given(e.face_mode, faces.face_mode);
    if (with_faces) put_faces(e, four);
  }
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Layout, false);
  return true;
}

void ListTable::set_element_rect(std::int32_t column, std::int32_t item_index, std::int32_t element,
                                 const win::RECT& rect) {
  if (element_at(column, item_index, element) == nullptr) return;
  cell_at(item_index, column).elements[static_cast<std::size_t>(element - 1)].rect = rect;
}

// ---- questions ----

const ListCellElement* ListTable::element_at(std::int32_t column, std::int32_t item_index,
                                             std::int32_t element) const {
  if (!valid_column(column)) return nullptr;
  const ListCell* c = cell(item_index, column);
  if (c == nullptr || element < 1 || element > static_cast<std::int32_t>(c->elements.size())) return nullptr;
  return &c->elements[static_cast<std::size_t>(element - 1)];
}

std::int32_t ListTable::element_disabled(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  const ListCellElement* e = element_at(column, item_index, element);
  return e == nullptr ? -1 : (e->disabled ? 1 : 0);
}

std::int32_t ListTable::element_badge_disabled(std::int32_t column, std::int32_t item_index,
                                               std::int32_t element) const {
  const ListCellElement* e = element_at(column, item_index, element);
  if (e == nullptr || !e->has_badge) return -1;
  return e->badge_disabled ? 1 : 0;
}

std::string ListTable::element_text(std::int32_t column, std::int32_t item_index, std::int32_t element,
                                    Bytes* image) const {
  const ListCellElement* e = element_at(column, item_index, element);
  if (e == nullptr) return "-1";
  if (image != nullptr) *image = e->image;
  return e->text;
}

std::string ListTable::element_tip(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  const ListCellElement* e = element_at(column, item_index, element);
  return e == nullptr ? "-1" : e->tip;
}

std::int32_t ListTable::element_border_colour(std::int32_t column, std::int32_t item_index,
                                              std::int32_t element) const {
  const ListCellElement* e = element_at(column, item_index, element);
  return e == nullptr ? -1 : e->border_colour;
}

std::int32_t ListTable::element_text_colour(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  const ListCellElement* e = element_at(column, item_index, element);
  return e == nullptr ? -1 : e->text_colour;
}

win::RECT ListTable::element_rect(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  const ListCellElement* e = element_at(column, item_index, element);
  return e == nullptr ? win::RECT{} : e->rect;
}

std::int32_t ListTable::element_count(std::int32_t column, std::int32_t item_index) const {
  if (!valid_column(column)) return -1;
  const ListCell* c = cell(item_index, column);
  return c == nullptr ? -1 : static_cast<std::int32_t>(c->elements.size());
}

// ---- repaints ----

void ListTable::repaint_elements(ElementScope scope, std::int32_t item_index, WholeRepaint whole, bool guarded) {
  if (scope != ElementScope::Column && scope != ElementScope::Cell && scope != ElementScope::Element) return;
  const auto run = [&] {
    if (scope != ElementScope::Column) {
      repaint_item(item_index);
    } else if (whole == WholeRepaint::Layout) {
      relayout();
    } else {
      paint(PAINT_FULL);
    }
  };
  if (guarded) {
    when_unlocked(run);
  } else {
    run();
  }
}

void ListTable::when_unlocked(const std::function<void()>& repaint) {
  // A program changing the content from another thread holds the lock: the repaint is left to it.
  if (const LockAttempt attempt(lock()); attempt.held()) repaint();
}

// ---- gauges ----

bool ListTable::enable_cell_gauge(std::int32_t item_index, const ListGaugeOptions& o) {
  if (!is_table() || cell(item_index, o.column) == nullptr) return false;
  ListCell& c = cell_at(item_index, o.column);
  ListCellGauge& g = c.gauge;
  if (g.enabled) return false;
  g.enabled = true;
  g.width = o.width.value_or(trunc_int(c.bounds.width - GAUGE_WIDTH_INSET));
  g.height = o.height.value_or(DEFAULT_GAUGE_HEIGHT);
  g.maximum = o.maximum.value_or(DEFAULT_GAUGE_MAXIMUM);
  g.value = o.value.value_or(0);
  g.show_text = o.show_text;
  g.back_colour = 0;
  g.back_alpha = GAUGE_BACK_ALPHA;
  g.fill_colour = LIST_ACCENT_COLOUR;
  g.fill_alpha = GAUGE_FILL_ALPHA;
  g.h_align = o.h_align;
  g.v_align = o.v_align;
  g.square = o.square;
  g.flat = o.flat;
  element_metric(item_index, o.column);
  return true;
}

bool ListTable::disable_cell_gauge(std::int32_t item_index, std::int32_t column, bool repaint) {
  if (cell(item_index, column) == nullptr) return false;
  cell_at(item_index, column).gauge.enabled = false;
  if (repaint) when_unlocked([this] { paint(PAINT_FULL); });
  return true;
}

bool ListTable::set_cell_gauge_value(std::int32_t item_index, std::int32_t column, std::int32_t value, bool repaint) {
  if (cell(item_index, column) == nullptr) return false;
  ListCellGauge& g = cell_at(item_index, column).gauge;
  g.value = std::min(value, g.maximum);
  if (repaint) when_unlocked([this] { paint(PAINT_FULL); });
  return true;
}

std::int32_t ListTable::cell_gauge_value(std::int32_t item_index, std::int32_t column) const {
  const ListCell* c = cell(item_index, column);
  return c == nullptr ? 0 : c->gauge.value;
}

std::int32_t ListTable::cell_gauge_maximum(std::int32_t item_index, std::int32_t column) const {
  const ListCell* c = cell(item_index, column);
  return c == nullptr ? 0 : c->gauge.maximum;
}

bool ListTable::set_cell_gauge_maximum(std::int32_t item_index, std::int32_t column, std::int32_t maximum) {
  if (cell(item_index, column) == nullptr) return false;
  cell_at(item_index, column).gauge.maximum = maximum;
  return true;
}

bool ListTable::set_cell_gauge_style(std::int32_t item_index, std::int32_t column, const ListGaugeStyle& style,
                                     bool repaint) {
  if (cell(item_index, column) == nullptr) return false;
  ListCellGauge& g = cell_at(item_index, column).gauge;
  store_given(g.text_colour, style.text_colour);
  store_given(g.fill_colour, style.fill_colour);
  store_given(g.fill_alpha, style.fill_alpha);
  store_given(g.h_align, style.h_align);
  store_given(g.v_align, style.v_align);
  if (repaint) redraw_if_needed();
  return true;
}

// ---- picture ----

bool ListTable::set_cell_picture(std::int32_t item_index, std::int32_t column, const Bytes& picture,
                                 std::optional<std::int32_t> mode, bool repaint) {
  if (!valid_column(column) || !valid_item(item_index)) return false;
  ListCell& c = cell_at(item_index, column);
  c.picture = picture;
  c.picture_mode = mode.value_or(0);
  if (repaint) paint(PAINT_FULL);
  return true;
}

}  // namespace toolkit

// What a table cell carries besides its texts: adding elements, their colours, faces and
// rectangles and the questions about them; the cell's gauge; the cell's picture. Element layout,
// removal and the element flags are in list_table_element_layout.cpp.
#include <algorithm>

#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

namespace {

// The face mode whose element shows its four face images.
constexpr std::int32_t FACE_IMAGES = 2;

}  // namespace

// ---- adding ----

std::int32_t ListTable::add_cell_element(std::int32_t item_index, std::int32_t column, const ListElementOptions& o) {
  // The result is the new element's number, counted from 1. Anything below 1 means that nothing
  // was added, and it is handed to the caller unchanged.
  const std::int32_t number = m_model.add_element(item_index, column, o);
  if (number < 1) return number;
  // Without redraw the new element has no computed place yet. When adding several, only the last
  // call needs redraw, because item_geometry places every element of the cell.
  if (o.redraw) {
    item_geometry(item_index, column);
    repaint_item(item_index);
  }
  return number;
}

// ---- colours, faces and rectangles ----

bool ListTable::set_cell_element_colours(const ListElementTarget& target, const ListElementColours& colours,
                                         bool repaint) {
  // The scope is settled once and used twice: to pick the elements to change and to decide how
  // much is repainted.
  const ElementScope scope = m_model.element_scope(target);
  if (scope == ElementScope::Refused) return false;
  for (const ElementSlot& slot : m_model.elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    store_given(e.border_colour, colours.border_colour);
    store_given(e.text_colour, colours.text_colour);
    store_given(e.disabled_text_colour, colours.disabled_text_colour);
  }
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Layout, true);
  return true;
}

bool ListTable::set_cell_element_images(const ListElementTarget& target, const ListElementFaces& faces, bool repaint) {
  const ElementScope scope = m_model.element_scope(target);
  if (scope == ElementScope::Refused) return false;
  // An absent mode compares unequal to the constant, so face images passed without a mode are
  // ignored.
  const bool with_faces = faces.face_mode == FACE_IMAGES;
  // This check stands before the loop, so a missing normal face refuses the call with no element
  // changed. The other three faces may be empty.
  if (with_faces && faces.normal_face.empty()) return false;
  for (const ElementSlot& slot : m_model.elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    store_given(e.face_mode, faces.face_mode);
    if (with_faces) put_element_faces(e, faces.normal_face, faces.hot_face, faces.pressed_face, faces.disabled_face);
  }
  // This repaint is not guarded: it runs directly, without trying the lock first.
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Layout, false);
  return true;
}

void ListTable::set_element_rect(std::int32_t column, std::int32_t item_index, std::int32_t element,
                                 const win::RECT& rect) {
  // Mind the argument order: element_at takes the column first, cell_at the item first. The check
  // also vouches for the element number, which is then used minus 1 as an index.
  if (m_model.element_at(column, item_index, element) == nullptr) return;
  // Only the element's rectangle is replaced. Its badge keeps the old place until element_geometry
  // runs, and the next item_geometry for the cell overwrites the rectangle with the flow's own.
  m_model.cell_at(item_index, column).elements[static_cast<std::size_t>(element - 1)].rect = rect;
}

// ---- questions ----

std::int32_t ListTable::element_disabled(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  // Three answers: -1 for a missing element, 0 for an enabled one, 1 for a disabled one.
  const ListCellElement* e = m_model.element_at(column, item_index, element);
  return e == nullptr ? -1 : (e->disabled ? 1 : 0);
}

std::int32_t ListTable::element_badge_disabled(std::int32_t column, std::int32_t item_index,
                                               std::int32_t element) const {
  const ListCellElement* e = m_model.element_at(column, item_index, element);
  // Here -1 also covers an element that exists but has no badge.
  if (e == nullptr || !e->has_badge) return -1;
  return e->badge_disabled ? 1 : 0;
}

std::string ListTable::element_text(std::int32_t column, std::int32_t item_index, std::int32_t element,
                                    Bytes* image) const {
  const ListCellElement* e = m_model.element_at(column, item_index, element);
  if (e == nullptr) return "-1";
  // The image is optional: pass null to ask for the text alone. For a missing element the caller's
  // buffer is left as it was.
  if (image != nullptr) *image = e->image;
  return e->text;
}

std::string ListTable::element_tip(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  const ListCellElement* e = m_model.element_at(column, item_index, element);
  return e == nullptr ? "-1" : e->tip;
}

std::int32_t ListTable::element_border_colour(std::int32_t column, std::int32_t item_index,
                                              std::int32_t element) const {
  const ListCellElement* e = m_model.element_at(column, item_index, element);
  return e == nullptr ? -1 : e->border_colour;
}

std::int32_t ListTable::element_text_colour(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  const ListCellElement* e = m_model.element_at(column, item_index, element);
  return e == nullptr ? -1 : e->text_colour;
}

win::RECT ListTable::element_rect(std::int32_t column, std::int32_t item_index, std::int32_t element) const {
  const ListCellElement* e = m_model.element_at(column, item_index, element);
  // A missing element gives a rectangle of zeros, not an error.
  return e == nullptr ? win::RECT{} : e->rect;
}

std::int32_t ListTable::element_count(std::int32_t column, std::int32_t item_index) const {
  return m_model.element_count(column, item_index);
}

// ---- repaints ----

void ListTable::repaint_elements(ElementScope scope, std::int32_t item_index, WholeRepaint whole, bool guarded) {
  // Refused and Nothing have changed no element, so they cause no repaint.
  if (scope != ElementScope::Column && scope != ElementScope::Cell && scope != ElementScope::Element) return;
  // A cell or an element needs only its row. For a column the item index is ignored and the
  // caller's choice decides between a new layout and a full paint.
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
    // The lambda captures by reference, which holds because when_unlocked either runs it before
    // returning or not at all.
    when_unlocked(run);
  } else {
    run();
  }
}

// Runs the repaint only if the lock can be had at once. Nothing is queued: a repaint that misses
// the lock is dropped. The attempt object lives until the end of the if statement, so it spans the
// whole repaint.
void ListTable::when_unlocked(const std::function<void()>& repaint) {
  // A program changing the content from another thread holds the lock: the repaint is left to it.
  if (const LockAttempt attempt(lock()); attempt.held()) repaint();
}

// ---- gauges ----

bool ListTable::enable_cell_gauge(std::int32_t item_index, const ListGaugeOptions& o) {
  // The gauge is placed at once from its size and the cell's box, as painting relies on its
  // rectangle. No repaint follows; that is left to the caller.
  if (!m_model.enable_gauge(item_index, o)) return false;
  element_metric(item_index, o.column);
  return true;
}

bool ListTable::disable_cell_gauge(std::int32_t item_index, std::int32_t column, bool repaint) {
  ListCellGauge* g = m_model.gauge(item_index, column);
  if (g == nullptr) return false;
  // Only the flag is cleared, which paint_cell_gauge tests. The value, colours and place stay in
  // the record.
  g->enabled = false;
  if (repaint) when_unlocked([this] { paint(PAINT_FULL); });
  return true;
}

bool ListTable::set_cell_gauge_value(std::int32_t item_index, std::int32_t column, std::int32_t value, bool repaint) {
  ListCellGauge* g = m_model.gauge(item_index, column);
  if (g == nullptr) return false;
  // The value is cut at the maximum: with a maximum of 100, 130 is stored as 100. There is no
  // lower limit here, so a negative value is stored as given.
  g->value = std::min(value, g->maximum);
  if (repaint) when_unlocked([this] { paint(PAINT_FULL); });
  return true;
}

std::int32_t ListTable::cell_gauge_value(std::int32_t item_index, std::int32_t column) const {
  // A result of 0 can mean either a missing gauge or a gauge standing at 0.
  const ListCellGauge* g = m_model.gauge(item_index, column);
  return g == nullptr ? 0 : g->value;
}

std::int32_t ListTable::cell_gauge_maximum(std::int32_t item_index, std::int32_t column) const {
  const ListCellGauge* g = m_model.gauge(item_index, column);
  return g == nullptr ? 0 : g->maximum;
}

// Set the maximum before the value, because set_cell_gauge_value cuts against the maximum stored
// at that moment. No repaint follows here.
bool ListTable::set_cell_gauge_maximum(std::int32_t item_index, std::int32_t column, std::int32_t maximum) {
  ListCellGauge* g = m_model.gauge(item_index, column);
  if (g == nullptr) return false;
  g->maximum = maximum;
  return true;
}

bool ListTable::set_cell_gauge_style(std::int32_t item_index, std::int32_t column, const ListGaugeStyle& style,
                                     bool repaint) {
  ListCellGauge* g = m_model.gauge(item_index, column);
  if (g == nullptr) return false;
  store_given(g->text_colour, style.text_colour);
  store_given(g->fill_colour, style.fill_colour);
  store_given(g->fill_alpha, style.fill_alpha);
  // The align codes are only stored here; element_metric turns them into a rectangle.
  store_given(g->h_align, style.h_align);
  store_given(g->v_align, style.v_align);
  if (repaint) redraw_if_needed();
  return true;
}

// ---- picture ----

bool ListTable::set_cell_picture(std::int32_t item_index, std::int32_t column, const Bytes& picture,
                                 std::optional<std::int32_t> mode, bool repaint) {
  // Both indexes are checked before cell_at, which returns a reference and so cannot report a
  // missing cell.
  if (!m_model.valid_column(column) || !m_model.valid_item(item_index)) return false;
  ListCell& c = m_model.cell_at(item_index, column);
  c.picture = picture;
  // Leaving the mode out resets it to 0 instead of keeping the earlier one, as the mode belongs to
  // the picture being set.
  c.picture_mode = mode.value_or(0);
  if (repaint) paint(PAINT_FULL);
  return true;
}

}  // namespace toolkit

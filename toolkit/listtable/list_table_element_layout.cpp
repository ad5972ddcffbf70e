// Arranging a table cell's elements once they exist: which elements a setter addresses, the
// cell's element layout and the elements' align codes with the cell's anchor records, removing
// elements, and the disabled, hidden and show-image flags and the content of elements.
#include "toolkit/base/optional_fields.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_images.h"

namespace toolkit {

namespace {

}  // namespace

// ---- layout ----

bool ListTable::set_cell_layout(const ListElementTarget& target, const ListCellLayout& layout) {
  // A refused target ends the call before anything is stored, so false means the table is
  // unchanged.
  const ElementScope scope = m_model.element_scope(target);
  if (scope == ElementScope::Refused) return false;
  if (scope == ElementScope::Column || scope == ElementScope::Cell) {
    // Alignment, flow and spacing belong to the cell, so they are written only for a whole column
    // or cell. A target naming one element leaves its neighbours' arrangement alone.
    for (ListCell* c : m_model.cells_in_scope(target, scope)) {
      store_given(c->element_align, layout.element_align);
      store_given(c->element_flow, layout.element_flow);
      store_given(c->element_spacing, layout.element_spacing);
    }
  }
  // Align codes go through the model's helper instead of a plain store, because the cell also
  // records which element stands left of its text or subtitle, and anchored_width reads those
  // records.
  if (layout.align) {
    for (const ElementSlot& slot : m_model.elements_in_scope(target, scope)) {
      ListModel::apply_element_align(*slot.cell, slot.element, *layout.align);
    }
  }
  // Without relayout the stored values take effect at the next geometry pass; until then the
  // elements keep their old rectangles. A scope of Nothing still counts as success, unlike
  // Refused.
  if (!layout.relayout || scope == ElementScope::Nothing) return true;
  if (scope == ElementScope::Column) {
    when_unlocked([this] { relayout(); });
    return true;
  }
  // The rectangles are recomputed outside the lock attempt below, so they are up to date even when
  // the repaint is skipped.
  if (scope == ElementScope::Cell) {
    item_geometry(target.item, target.column);
  } else {
    // With the last argument true the flow of the whole cell is computed, but only this element's
    // rectangle is stored.
    item_geometry(target.item, target.column, target.element, true);
  }
  // A first-column cell repaints its row, a cell of another column the whole control.
  when_unlocked([&] {
    if (target.column == 1) {
      repaint_item(target.item);
    } else {
      paint(PAINT_FULL);
    }
  });
  return true;
}

// ---- removal ----

void ListTable::forget_element(std::int32_t item_index, std::int32_t column, std::int32_t element) {
  // Keeps the three pointer records in step with the renumbering that a removal causes. An element
  // of 0 stands for all elements of the cell. After element 2 is removed, a record on 2 falls back
  // to its item alone, one on 3 becomes 2 and one on 1 stays.
  ListSelection& s = m_selection;
  for (ListHotRecord* record : {&s.hot_record, &s.hit_record, &s.press_record}) {
    if (record->item != item_index || record->column != column || record->element == 0) continue;
    if (element == 0 || record->element == element) {
      *record = {record->item, 0, 0, 0};
    } else if (record->element > element) {
      record->element -= 1;
    }
  }
}

// Removes one element, or with a number below 1 all of the cell's elements. The records are
// adjusted only after the model has agreed, so a failed removal leaves them pointing where they
// did.
bool ListTable::remove_cell_elements(std::int32_t column, std::int32_t item_index, std::int32_t element,
                                     bool repaint) {
  if (!m_model.remove_elements(column, item_index, element)) return false;
  forget_element(item_index, column, element < 1 ? 0 : element);
  // The elements left over close the gap, which needs new rectangles; when all are gone there is
  // nothing to place.
  if (element >= 1) item_geometry(item_index, column);
  if (repaint) when_unlocked([this] { paint(PAINT_FULL); });
  return true;
}

// ---- flags and content ----

bool ListTable::set_element_disabled(const ListElementTarget& target, std::optional<bool> disabled,
                                     std::optional<bool> badge_disabled, bool repaint) {
  const ElementScope scope = m_model.element_scope(target);
  if (scope == ElementScope::Refused) return false;
  // Disabling without a value takes the badges along; with one, the badges take their own value.
  const bool off = disabled.value_or(true);
  // A badge value given without a value for the element is ignored: nothing and false disables
  // both. True with no badge value disables the element and leaves its badge enabled.
  const bool badge_off = disabled ? badge_disabled.value_or(false) : true;
  for (const ElementSlot& slot : m_model.elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    e.disabled = off;
    if (e.has_badge) e.badge_disabled = badge_off;
  }
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Layout, true);
  return true;
}

bool ListTable::set_element_hidden(const ListElementTarget& target, bool hidden, bool repaint) {
  const ElementScope scope = m_model.element_scope(target);
  if (scope == ElementScope::Refused) return false;
  // Hiding only sets a flag that paint_cell_element tests. The flow still counts a hidden element,
  // so its neighbours do not move and a plain paint is enough even for a column.
  for (const ElementSlot& slot : m_model.elements_in_scope(target, scope)) slot.get().hidden = hidden;
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Paint, true);
  return true;
}

// Stores the flag without repainting; it reaches the screen as the face's hot_frame the next time
// the element is drawn.
bool ListTable::set_element_show_image(const ListElementTarget& target, bool show) {
  const ElementScope scope = m_model.element_scope(target);
  if (scope == ElementScope::Refused) return false;
  for (const ElementSlot& slot : m_model.elements_in_scope(target, scope)) slot.get().show_image = show;
  return true;
}

bool ListTable::set_element_content(const ListElementTarget& target, const ListElementContent& content,
                                    bool repaint) {
  const ElementScope scope = m_model.element_scope(target);
  if (scope == ElementScope::Refused) return false;
  // One grey copy serves every element in scope.
  const Bytes grey = content.image && !content.image->empty() ? grey_copy(*content.image) : Bytes();
  for (const ElementSlot& slot : m_model.elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    store_given(e.text, content.text);
    store_given(e.image, content.image);
    store_given(e.text_align, content.text_align);
    if (!grey.empty()) e.grey_image = grey;
  }
  if (repaint) {
    // The choice matters only for a column target: repaint_elements repaints just the row for a
    // cell or a single element.
    repaint_elements(scope, target.item, target.column == 1 ? WholeRepaint::Paint : WholeRepaint::Layout, true);
  }
  return true;
}

}  // namespace toolkit

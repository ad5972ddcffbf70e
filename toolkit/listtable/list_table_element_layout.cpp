// Arranging a table cell's elements once they exist: which elements a setter addresses, the
// cell's element layout and the elements' align codes with the cell's anchor records, removing
// elements, and the disabled, hidden and show-image flags and the content of elements.
#include "toolkit/base/optional_fields.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_images.h"

namespace toolkit {

namespace {

std::int32_t count_of(const ListCell& c) { return static_cast<std::int32_t>(c.elements.size()); }

}  // namespace

// ---- addressing ----

ListTable::ElementScope ListTable::element_scope(const ListElementTarget& t) const {
  if (!valid_column(t.column)) return ElementScope::Refused;
  if (t.item == 0 && t.element == 0) return ElementScope::Column;
  if (!valid_item(t.item)) return ElementScope::Refused;
  if (t.element < 1) return ElementScope::Cell;
  return t.element <= count_of(*cell(t.item, t.column)) ? ElementScope::Element : ElementScope::Nothing;
}

std::vector<ListCell*> ListTable::cells_in_scope(const ListElementTarget& t, ElementScope scope) {
  std::vector<ListCell*> cells;
  if (scope == ElementScope::Column) {
    for (std::int32_t i = 1; i <= item_count(); ++i) cells.push_back(&cell_at(i, t.column));
  } else if (scope == ElementScope::Cell || scope == ElementScope::Element) {
    cells.push_back(&cell_at(t.item, t.column));
  }
  return cells;
}

std::vector<ListTable::ElementSlot> ListTable::elements_in_scope(const ListElementTarget& t, ElementScope scope) {
  std::vector<ElementSlot> slots;
  if (scope == ElementScope::Element) {
    slots.push_back({t.item, &cell_at(t.item, t.column), t.element});
    return slots;
  }
  if (scope != ElementScope::Column && scope != ElementScope::Cell) return slots;
  const std::int32_t first = scope == ElementScope::Column ? 1 : t.item;
  const std::int32_t last = scope == ElementScope::Column ? item_count() : t.item;
  for (std::int32_t i = first; i <= last; ++i) {
    ListCell& c = cell_at(i, t.column);
    for (std::int32_t e = 1; e <= count_of(c); ++e) slots.push_back({i, &c, e});
  }
  return slots;
}

// ---- layout ----

void ListTable::apply_element_align(ListCell& c, std::int32_t element, std::int32_t align) {
  ListCellElement& e = c.elements[static_cast<std::size_t>(element - 1)];
  if (std::int32_t* wanted = anchor_record(c, align)) {
    // A code that a laid-out element holds stays with it.
    const std::int32_t holder = *wanted;
    if (holder >= 1 && holder <= count_of(c)) {
      const win::RECT& r = c.elements[static_cast<std::size_t>(holder - 1)].rect;
      if (r.right - r.left != 0) return;
    }
    if (align != e.align) {
      if (std::int32_t* old = anchor_record(c, e.align)) *old = 0;
    }
    e.align = align;
    *wanted = element;
    return;
  }
  if (std::int32_t* old = anchor_record(c, e.align)) *old = 0;
  e.align = align;
}

bool ListTable::set_cell_layout(const ListElementTarget& target, const ListCellLayout& layout) {
  const ElementScope scope = element_scope(target);
  if (scope == ElementScope::Refused) return false;
  if (scope == ElementScope::Column || scope == ElementScope::Cell) {
    for (ListCell* c : cells_in_scope(target, scope)) {
      store_given(c->element_align, layout.element_align);
      store_given(c->element_flow, layout.element_flow);
      store_given(c->element_spacing, layout.element_spacing);
    }
  }
  if (layout.align) {
    for (const ElementSlot& slot : elements_in_scope(target, scope)) {
      apply_element_align(*slot.cell, slot.element, *layout.align);
    }
  }
  if (!layout.relayout || scope == ElementScope::Nothing) return true;
  if (scope == ElementScope::Column) {
    when_unlocked([this] { relayout(); });
    return true;
  }
  if (scope == ElementScope::Cell) {
    item_geometry(target.item, target.column);
  } else {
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

bool ListTable::remove_cell_elements(std::int32_t column, std::int32_t item_index, std::int32_t element,
                                     bool repaint) {
  if (!valid_column(column) || !valid_item(item_index)) return false;
  ListCell& c = cell_at(item_index, column);
  std::int32_t* anchors[] = {&c.text_left_element, &c.text_right_element, &c.subtitle_left_element,
                             &c.subtitle_right_element};
  if (element < 1) {
    c.elements.clear();
    for (std::int32_t* anchor : anchors) *anchor = 0;
    forget_element(item_index, column, 0);
  } else {
    if (element > count_of(c)) return false;
    c.elements.erase(c.elements.begin() + (element - 1));
    // The anchors follow their elements: the removed one's goes, those behind it move down.
    for (std::int32_t* anchor : anchors) {
      if (*anchor == element) {
        *anchor = 0;
      } else if (*anchor > element) {
        *anchor -= 1;
      }
    }
    forget_element(item_index, column, element);
    item_geometry(item_index, column);
  }
  if (repaint) when_unlocked([this] { paint(PAINT_FULL); });
  return true;
}

// ---- flags and content ----

bool ListTable::set_element_disabled(const ListElementTarget& target, std::optional<bool> disabled,
                                     std::optional<bool> badge_disabled, bool repaint) {
  const ElementScope scope = element_scope(target);
  if (scope == ElementScope::Refused) return false;
  // Disabling without a value takes the badges along; with one, the badges take their own value.
  const bool off = disabled.value_or(true);
  const bool badge_off = disabled ? badge_disabled.value_or(false) : true;
  for (const ElementSlot& slot : elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    e.disabled = off;
    if (e.has_badge) e.badge_disabled = badge_off;
  }
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Layout, true);
  return true;
}

bool ListTable::set_element_hidden(const ListElementTarget& target, bool hidden, bool repaint) {
  const ElementScope scope = element_scope(target);
  if (scope == ElementScope::Refused) return false;
  for (const ElementSlot& slot : elements_in_scope(target, scope)) slot.get().hidden = hidden;
  if (repaint) repaint_elements(scope, target.item, WholeRepaint::Paint, true);
  return true;
}

bool ListTable::set_element_show_image(const ListElementTarget& target, bool show) {
  const ElementScope scope = element_scope(target);
  if (scope == ElementScope::Refused) return false;
  for (const ElementSlot& slot : elements_in_scope(target, scope)) slot.get().show_image = show;
  return true;
}

bool ListTable::set_element_content(const ListElementTarget& target, const ListElementContent& content,
                                    bool repaint) {
  const ElementScope scope = element_scope(target);
  if (scope == ElementScope::Refused) return false;
  // One grey copy serves every element in scope.
  const Bytes grey = content.image && !content.image->empty() ? grey_copy(*content.image) : Bytes();
  for (const ElementSlot& slot : elements_in_scope(target, scope)) {
    ListCellElement& e = slot.get();
    store_given(e.text, content.text);
    store_given(e.image, content.image);
    store_given(e.text_align, content.text_align);
    if (!grey.empty()) e.grey_image = grey;
  }
  if (repaint) {
    repaint_elements(scope, target.item, target.column == 1 ? WholeRepaint::Paint : WholeRepaint::Layout, true);
  }
  return true;
}

}  // namespace toolkit

// ListModel: the content of a list or a table, with no window. It owns the items (one ListItem per
// list entry or table row), the table's columns, and in every cell its elements and its gauge
// (list_table_records.h), and it answers the questions and applies the changes that only concern
// that content. ListTable holds one and asks it; the selection and the views read it.
//
// Shape: a list has items and no columns; a table has at least one column (column 1 is the item
// itself and stays first) and every item has exactly one cell per further column, whatever columns
// are inserted or deleted. reset() empties the model and fixes its shape.
//
// Numbering: items, columns and elements are numbered from 1, 0 meaning none. Every checked access
// (item, cell, column, element_at, ...) answers null for a number outside the model; the `_at`
// forms take numbers already checked. Inserting or deleting an item moves the items behind it:
// whoever keeps item numbers moves them with shifted_number and number_after_removal, so that the
// numbers keep naming the same items.
//
// Copying a model copies its content deeply and shares nothing. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/listtable/list_table_records.h"

namespace toolkit {

enum class ListVariant : std::int32_t { List = 0, Table = 2 };

// What insert_column takes.
struct ListColumnOptions {
  std::int32_t width = 50;
  std::string title;
  Bytes header_image;
  std::int32_t element_border_colour = 0xFFFFFF;
  // -1: append; 1 and below (other than 0) insert at 2, so column 1 stays first; 0 and beyond
  // the count are refused.
  std::int32_t index = -1;
  bool separator = true;
  bool relayout = true;
  std::int32_t header_align = 0;
  std::int32_t text_align = 0;
};

// The elements an element setter works on, column first: with item and element 0 every element
// of the column's cell in every item; with an item and element 0 or below every element of that
// cell; with both one element. An element beyond its cell's count is accepted and changes nothing;
// every other address outside the table is refused.
struct ListElementTarget {
  std::int32_t column = 0;
  std::int32_t item = 0;
  std::int32_t element = 0;
};

// What add_cell_element takes besides the cell.
struct ListElementOptions {
  Bytes image;
  std::string text;
  // Unset: the column's width - 6, and 18.
  std::optional<std::int32_t> width, height;
  std::string tip;
  std::int32_t face_option = 0;
  // 2: the element shows the four faces (the normal one required, the others unset take it).
  std::int32_t face_mode = 0;
  Bytes normal_face;
  std::optional<Bytes> hot_face, pressed_face, disabled_face;
  // A badge without a normal image is ignored; a width or height below 1 takes the image's.
  std::optional<ListElementBadge> badge;
  // Lay the cell out and repaint the row afterwards.
  bool redraw = true;
  std::int32_t align = 0;
  ButtonStyle style{};
  // Unset: the column's element border colour.
  std::optional<std::int32_t> border_colour;
  std::int32_t text_colour = 0;
  // Columns 2 and up only.
  PointRecord offset{};
};

struct ListGaugeOptions {
  std::int32_t column = 1;
  // Unset: the cell's width - 6, 15 high, maximum 100, value 0 (not clamped).
  std::optional<std::int32_t> width, height, maximum, value;
  bool show_text = false;
  std::int32_t h_align = 0;
  std::int32_t v_align = 0;
  bool square = false;
  bool flat = false;
};

// How an element address resolved: refused, accepted with nothing to do, or the form it names.
enum class ElementScope { Refused, Nothing, Column, Cell, Element };

// An element a scope names: the item, its cell and the element's number there.
struct ElementSlot {
  std::int32_t item;
  ListCell* cell;
  std::int32_t element;
  ListCellElement& get() const { return cell->elements[static_cast<std::size_t>(element - 1)]; }
};

// The four faces of face mode 2 into an element: those unset take the normal face.
void put_element_faces(ListCellElement& element, const Bytes& normal, const std::optional<Bytes>& hot,
                       const std::optional<Bytes>& pressed, const std::optional<Bytes>& disabled);

class ListModel {
 public:
  // Empties the model and gives it the shape of `variant`; a table starts with `first_column`.
  void reset(ListVariant variant, const ListColumn& first_column = {});
  ListVariant variant() const { return m_variant; }
  // A table's items have a cell in each further column; a list's have their one cell only.
  bool has_columns() const { return m_variant == ListVariant::Table; }

  // ---- items ----

  std::int32_t item_count() const { return static_cast<std::int32_t>(m_items.size()); }
  bool valid_item(std::int32_t index) const { return index >= 1 && index <= item_count(); }
  const ListItem* item(std::int32_t index) const;
  ListItem& item_at(std::int32_t index) { return m_items[static_cast<std::size_t>(index - 1)]; }
  const ListItem& item_at(std::int32_t index) const { return m_items[static_cast<std::size_t>(index - 1)]; }
  // Where an item added with `index` goes: -1 appends, 1 .. count inserts before that item, any
  // positive number on an empty model appends; 0 when refused (0, below -1, beyond the count).
  std::int32_t insertion_point(std::int32_t index) const;
  // Inserts `row` at a position insertion_point gave; in a table the row gets one cell per further
  // column, each a copy of `further_cell`.
  void insert_item(std::int32_t position, ListItem row, const ListSubItem& further_cell);
  void erase_item(std::int32_t index);
  void clear_items() { m_items.clear(); }
  // Empties the items and the columns; the shape stays.
  void clear() {
    m_items.clear();
    m_columns.clear();
  }
  // Every item in order, to read or change in place (never to add or remove).
  std::span<ListItem> items() { return m_items; }
  std::span<const ListItem> items() const { return m_items; }

  // ---- cells ----

  // The cell of an item in a column (1: the item itself), or null when either does not exist.
  const ListCell* cell(std::int32_t item, std::int32_t column) const;
  // The cell of `item` in `column` (both valid).
  ListCell& cell_at(std::int32_t item, std::int32_t column);
  const ListCell& cell_at(std::int32_t item, std::int32_t column) const;
  // The cell the property operations address: a list's item whatever the column, a table's cell in
  // a column it has; null when refused.
  const ListCell* addressed_cell(std::int32_t item, std::int32_t column) const;
  ListCell* addressed_cell(std::int32_t item, std::int32_t column);
  // The column whose text a row is searched and sorted by: `column` when the table has it, else 1.
  std::int32_t text_column(std::int32_t column) const;

  // ---- columns ----

  std::int32_t column_count() const { return static_cast<std::int32_t>(m_columns.size()); }
  bool valid_column(std::int32_t index) const { return has_columns() && index >= 1 && index <= column_count(); }
  const ListColumn* column(std::int32_t index) const;
  ListColumn& column_at(std::int32_t index) { return m_columns[static_cast<std::size_t>(index - 1)]; }
  const ListColumn& column_at(std::int32_t index) const { return m_columns[static_cast<std::size_t>(index - 1)]; }
  // A new column as the options place it, with `fresh_cell` in every item; false when refused (a
  // list, an index of 0 or beyond the count).
  bool insert_column(const ListColumnOptions& options, const ListSubItem& fresh_cell);
  // Columns 2 and up only; the items lose their cell there.
  bool delete_column(std::int32_t index);
  std::span<ListColumn> columns() { return m_columns; }
  std::span<const ListColumn> columns() const { return m_columns; }

  // ---- numbering ----

  // A kept item number after `delta` items were inserted (positive) at `from`, or removed from
  // just before it (negative): numbers at `from` or beyond move.
  static std::int32_t shifted_number(std::int32_t number, std::int32_t from, std::int32_t delta);
  // A kept item number after item `removed` went: 0 when it named that item, one less beyond it.
  static std::int32_t number_after_removal(std::int32_t number, std::int32_t removed);

  // ---- sorting ----

  // True when the rows can be ordered by `column` (a list: column 1 only).
  bool sortable(std::int32_t column) const;
  // Orders the rows by the texts of a sortable column, byte by byte (code page 936 bytes unsigned,
  // case sensitive, shorter first), stably. Only the texts and second texts of the rows trade
  // places: every other property stays with its row number.
  void sort_by_column(std::int32_t column, bool descending);

  // ---- change records ----

  // Replaces the fields given in the item; the first button is measured again. False for no such
  // item.
  bool apply(std::int32_t index, const ListItemChanges& changes);
  // Replaces the fields given in the item or the table cell; false for no such item or, with a
  // column of 2 or more, for a column beyond the table's.
  bool apply(std::int32_t index, const ListCellChanges& changes);
  // The size of a button is always that of its normal image.
  static void measure_button(ListItemButton& button);
  static ListItemButton make_button(const ListNewButton& wanted);

  // ---- elements ----

  ElementScope element_scope(const ListElementTarget& target) const;
  // The cells a scope covers, and the elements it names in them, in order.
  std::vector<ListCell*> cells_in_scope(const ListElementTarget& target, ElementScope scope);
  std::vector<ElementSlot> elements_in_scope(const ListElementTarget& target, ElementScope scope);
  // The element at a column-first address, or null.
  const ListCellElement* element_at(std::int32_t column, std::int32_t item, std::int32_t element) const;
  // -1 for no such cell.
  std::int32_t element_count(std::int32_t column, std::int32_t item) const;
  // A new element in a cell, the cell's spare element taken over first: its number in the cell,
  // -1 when refused (no such cell, face mode 2 without a normal face).
  std::int32_t add_element(std::int32_t item, std::int32_t column, const ListElementOptions& options);
  // One element (those behind it and the cell's anchor records move down) or, with element 0 or
  // below, all of them; false for no such cell or element.
  bool remove_elements(std::int32_t column, std::int32_t item, std::int32_t element);
  // One element's align code, with the cell's anchor records: a code that a laid-out element of
  // the cell holds stays with it.
  static void apply_element_align(ListCell& cell, std::int32_t element, std::int32_t align);

  // ---- gauges ----

  // Table only; refused while enabled. Unset sizes come from the cell's box.
  bool enable_gauge(std::int32_t item, const ListGaugeOptions& options);
  // The gauge of a cell that exists (a list item's own too), or null.
  ListCellGauge* gauge(std::int32_t item, std::int32_t column);
  const ListCellGauge* gauge(std::int32_t item, std::int32_t column) const;

  // The first item from `start` whose text (table: of `column`, else the row's) equals `text`
  // (exact) or begins with it, case-sensitive; -1 none or refused.
  std::int32_t find_item(const std::string& text, std::int32_t column, std::int32_t start, bool exact) const;

 private:
  ListVariant m_variant = ListVariant::List;
  std::vector<ListItem> m_items;
  std::vector<ListColumn> m_columns;
};

}  // namespace toolkit

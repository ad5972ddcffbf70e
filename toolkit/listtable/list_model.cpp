// The list and table content: items, columns and cells with their checked access, the numbers
// that follow an insertion or removal, sorting, the change records and the cells' elements and
// gauges.
#include "toolkit/listtable/list_model.h"

#include <algorithm>
#include <utility>

#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/decoded_image.h"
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

// Elements are numbered from 1, so this count is also the highest valid element number. It is
// signed to compare directly with numbers that may be zero or negative.
std::int32_t count_of(const ListCell& c) { return static_cast<std::int32_t>(c.elements.size()); }

// Byte-wise order of two texts, each byte unsigned: code page 936 texts compare by their bytes,
// case-sensitive and regardless of locale, and a text that is the start of the other comes first.
int compare_bytes(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A plain char may be signed; without the cast a byte such as 0xB0 would be negative and sort
    // before the ASCII letters.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // The common part is equal here, so length decides: "ab" against "abc" compares two bytes and
  // then answers -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Two rows trade their texts and second texts, in the row's own cell and in its `cells` further
// cells; nothing else moves.
void swap_row_texts(ListItem& a, ListItem& b, std::size_t cells) {
  // Both rows must hold at least `cells` further cells, as the loop below does not check. The
  // row's own cell is column 1 and is not among the sub_items.
  std::swap(a.text, b.text);
  std::swap(a.second_text, b.second_text);
  for (std::size_t j = 0; j < cells; ++j) {
    std::swap(a.sub_items[j].text, b.sub_items[j].text);
    std::swap(a.sub_items[j].second_text, b.sub_items[j].second_text);
  }
}

// The four faces of face mode 2: those not given are the normal face.
struct Faces {
  Bytes normal, hot, pressed, disabled;
};
Faces faces_of(const Bytes& normal, const std::optional<Bytes>& hot, const std::optional<Bytes>& pressed,
               const std::optional<Bytes>& disabled) {
  // Only an absent face is replaced. A face that is given but empty stays empty, unlike a badge
  // image in completed_badge.
  return {normal, hot.value_or(normal), pressed.value_or(normal), disabled.value_or(normal)};
}

// A badge given with a normal image, its missing images and size taken from that image.
ListElementBadge completed_badge(const ListElementBadge& given) {
  ListElementBadge b = given;
  // The loop goes over pointers so that it writes into the copy `b`; the caller's badge stays as
  // it was.
  for (Bytes* image : {&b.hot_image, &b.pressed_image, &b.disabled_image}) {
    if (image->empty()) *image = b.normal_image;
  }
  const ImageExtent size = encoded_image_size(b.normal_image);
  // A width or height below 1 counts as not given, and each is filled on its own: a badge of width
  // 20 and height 0 keeps the 20 and takes only its height from the image, whatever the
  // proportions.
  if (b.width < 1) b.width = trunc_int(size.width);
  if (b.height < 1) b.height = trunc_int(size.height);
  return b;
}

}  // namespace

// Overwrites all four faces at once. A face left out does not keep the element's earlier one but
// becomes the new normal face.
void put_element_faces(ListCellElement& e, const Bytes& normal, const std::optional<Bytes>& hot,
                       const std::optional<Bytes>& pressed, const std::optional<Bytes>& disabled) {
  const Faces f = faces_of(normal, hot, pressed, disabled);
  e.normal_face = f.normal;
  e.hot_face = f.hot;
  e.pressed_face = f.pressed;
  e.disabled_face = f.disabled;
}

// A table starts with column 1 already present, and insert_column and delete_column leave it in
// first place. The row arithmetic relies on this: a row stores column_count() - 1 further cells,
// which must not go below zero. A list gets no column at all.
void ListModel::reset(ListVariant variant, const ListColumn& first_column) {
  m_variant = variant;
  m_items.clear();
  m_columns.clear();
  if (variant == ListVariant::Table) m_columns.push_back(first_column);
}

// ---- items ----

const ListItem* ListModel::item(std::int32_t index) const { return valid_item(index) ? &item_at(index) : nullptr; }

// Turns a requested index into a position counted from 1, or 0 for a refusal. With three items, -1
// gives 4 (append), 3 gives 3 (before the third) and 4 gives 0. With no items, -1 and every
// positive index give 1, while 0 and anything below -1 are still refused.
std::int32_t ListModel::insertion_point(std::int32_t index) const {
  const std::int32_t n = item_count();
  if (index == 0 || index < -1 || (n > 0 && index > n)) return 0;
  return index == -1 || n == 0 ? n + 1 : index;
}

// Expects a position from insertion_point that is not 0, thus 1 to item_count() + 1; it is not
// checked here. In a table any sub_items the row brought are replaced by fresh copies, one for
// each column after the first, so four columns give three. In a list the row keeps what it
// brought.
void ListModel::insert_item(std::int32_t position, ListItem row, const ListSubItem& further_cell) {
  if (has_columns()) row.sub_items.assign(static_cast<std::size_t>(column_count() - 1), further_cell);
  m_items.insert(m_items.begin() + (position - 1), std::move(row));
}

// The index must be valid beforehand. Numbers of items kept elsewhere are not touched;
// number_after_removal works out their new values.
void ListModel::erase_item(std::int32_t index) { m_items.erase(m_items.begin() + (index - 1)); }

// ---- cells ----

const ListCell* ListModel::cell(std::int32_t item_index, std::int32_t column) const {
  // The checked way to a cell, null for an item or column that does not exist. Column 1 is the
  // item itself, since a list item is also a cell.
  const ListItem* row = item(item_index);
  if (row == nullptr || column < 1) return nullptr;
  if (column == 1) return row;
  // A list has no columns, but the spare cell every list item carries is no column either.
  if (!has_columns() || column > column_count()) return nullptr;
  // Further cells start at column 2, so column 2 is sub_items[0] and column 4 is sub_items[2].
  return &row->sub_items[static_cast<std::size_t>(column - 2)];
}

// The unchecked counterpart of cell(): item and column must already be known to exist, because a
// wrong column would index outside sub_items. The reference lasts only until items or columns are
// inserted or removed.
ListCell& ListModel::cell_at(std::int32_t item_index, std::int32_t column) {
  ListItem& row = item_at(item_index);
  if (column == 1) return row;
  return row.sub_items[static_cast<std::size_t>(column - 2)];
}

const ListCell& ListModel::cell_at(std::int32_t item_index, std::int32_t column) const {
  const ListItem& row = item_at(item_index);
  if (column == 1) return row;
  return row.sub_items[static_cast<std::size_t>(column - 2)];
}

// Differs from cell() for a list: there the column is ignored and the item itself is answered,
// where cell() gives null for any column but 1. In a table the two agree.
const ListCell* ListModel::addressed_cell(std::int32_t item_index, std::int32_t column) const {
  if (!valid_item(item_index)) return nullptr;
  if (!has_columns()) return &item_at(item_index);
  return valid_column(column) ? cell(item_index, column) : nullptr;
}

ListCell* ListModel::addressed_cell(std::int32_t item_index, std::int32_t column) {
  // as_const picks the const overload; without it this method would call itself without end.
  // Casting const away is sound because this object is not const here.
  return const_cast<ListCell*>(std::as_const(*this).addressed_cell(item_index, column));
}

// Falls back to column 1 instead of refusing, so a caller such as find_item can use the result
// with cell_at without another check.
std::int32_t ListModel::text_column(std::int32_t column) const {
  return has_columns() && column >= 2 && column <= column_count() ? column : 1;
}

// ---- columns ----

const ListColumn* ListModel::column(std::int32_t index) const {
  return valid_column(index) ? &column_at(index) : nullptr;
}

// Answers false for a list, for index 0 and for an index past the last column; appending goes by
// -1 only. With three columns, -1 gives position 4, 3 gives 3, and both 1 and -5 give 2.
bool ListModel::insert_column(const ListColumnOptions& o, const ListSubItem& fresh_cell) {
  if (!has_columns() || o.index == 0 || o.index > column_count()) return false;
  ListColumn c;
  c.width = o.width;
  c.title = o.title;
  c.header_image = o.header_image;
  c.element_border_colour = o.element_border_colour;
  c.separator = o.separator;
  c.header_align = o.header_align;
  c.text_align = o.text_align;
  // Column 1 stays first: an index of 1 or below (other than -1) inserts at 2.
  const std::int32_t position = o.index == -1 ? column_count() + 1 : std::max(o.index, 2);
  m_columns.insert(m_columns.begin() + (position - 1), std::move(c));
  // Each row must grow together with m_columns, since cell_at trusts the column number alone. The
  // offset is one less than for the columns because sub_items leaves out column 1: position 2
  // inserts at the front.
  for (ListItem& row : m_items) row.sub_items.insert(row.sub_items.begin() + (position - 2), fresh_cell);
  return true;
}

bool ListModel::delete_column(std::int32_t index) {
  // Column 1 cannot be deleted: its cells are the items themselves, so there is no further cell to
  // take out.
  if (!valid_column(index) || index < 2) return false;
  m_columns.erase(m_columns.begin() + (index - 1));
  // Removing column 3 takes m_columns[2] and, in each row, sub_items[1]. Doing only one of the two
  // would leave the later cells under the wrong columns.
  for (ListItem& row : m_items) row.sub_items.erase(row.sub_items.begin() + (index - 2));
  return true;
}

// ---- numbering ----

std::int32_t ListModel::shifted_number(std::int32_t number, std::int32_t from, std::int32_t delta) {
  // After an insertion at 3, called with from 3 and delta 1, number 5 becomes 6 and 2 stays. A 0
  // for "none" also stays, as long as `from` is at least 1.
  return number >= from ? number + delta : number;
}

// After item 4 is removed, 4 becomes 0 (none), 5 becomes 4 and 3 stays. The equality test comes
// first because the shift only covers the numbers behind the removed one.
std::int32_t ListModel::number_after_removal(std::int32_t number, std::int32_t removed) {
  if (number == removed) return 0;
  return shifted_number(number, removed + 1, -1);
}

// ---- sorting ----

bool ListModel::sortable(std::int32_t column) const {
  // A list counts as having one column, the item's own text, so it can be sorted by column 1.
  const std::int32_t columns = has_columns() ? column_count() : 1;
  return column >= 1 && column <= columns;
}

void ListModel::sort_by_column(std::int32_t column, bool descending) {
  if (!sortable(column)) return;
  // A list's items carry a spare cell that is no column.
  const auto further_cells = static_cast<std::size_t>((has_columns() ? column_count() : 1) - 1);
  // Reads the text by row position at each call, so after an exchange it sees the texts where they
  // now stand. It answers a reference, which spares a copy for every comparison.
  const auto key = [&](std::int32_t row) -> const std::string& { return cell_at(row, column).text; };
  // A bubble sort that runs each pass only up to the last exchange of the pass before; equal keys
  // never trade places, so the order of equal rows stays.
  for (std::int32_t limit = item_count(); limit > 0;) {
    // Stays 0 when a pass exchanges nothing, which ends the sort. For b, c, a: the first pass
    // swaps at 2 and gives b, a, c; the second runs to limit 2, swaps at 1 and gives a, b, c; the
    // third has limit 1, compares nothing and ends.
    std::int32_t last_exchange = 0;
    for (std::int32_t i = 1; i < limit; ++i) {
      const int order = compare_bytes(key(i), key(i + 1));
      if (descending ? order < 0 : order > 0) {
        // The texts of all columns move, not just the sorted one, so that the texts of a row stay
        // together.
        swap_row_texts(item_at(i), item_at(i + 1), further_cells);
        last_exchange = i;
      }
    }
    limit = last_exchange;
  }
}

// ---- change records ----

void ListModel::measure_button(ListItemButton& button) {
  // The button takes its size from its normal image alone; the hot and pressed images have no say.
  // It has to be measured again whenever that image changes.
  const DecodedImage measured(button.image);
  button.width = static_cast<float>(measured.width);
  button.height = static_cast<float>(measured.height);
}

ListItemButton ListModel::make_button(const ListNewButton& wanted) {
  ListItemButton button{.image = wanted.images.image,
                        .hot_image = wanted.images.hot_image,
                        .pressed_image = wanted.images.pressed_image,
                        .offset = wanted.offset,
                        .tip = wanted.tip};
  measure_button(button);
  return button;
}

// Changes the item only where a value is given; a wrong index answers false before anything is
// touched.
bool ListModel::apply(std::int32_t index, const ListItemChanges& c) {
  if (!valid_item(index)) return false;
  ListItem& it = item_at(index);
  store_given(it.image, c.image);
  store_given(it.text, c.text);
  store_given(it.subtitle, c.subtitle);
  store_given(it.subtitle_colour, c.subtitle_colour);
  store_given(it.tip, c.tip);
  store_given(it.data, c.data);
  if (c.text_font) set_cell_font(it, *c.text_font);
  store_given(it.back_colour, c.back_colour);
  store_given(it.second_text, c.second_text);
  store_given(it.hot_image, c.hot_image);
  store_given(it.pressed_image, c.pressed_image);
  store_given(it.subtitle_font, c.subtitle_font);
  store_given(it.button_layer, c.button_layer);

  // The first button, made when a value for it comes and the item has none.
  const auto first = [&it]() -> ListItemButton& {
    if (it.buttons.empty()) it.buttons.emplace_back();
    return it.buttons.front();
  };
  // An empty image or tip counts as not given, so a button's image or tip cannot be cleared by
  // this route.
  if (c.button_image && !c.button_image->empty()) first().image = *c.button_image;
  if (c.button_hot_image && !c.button_hot_image->empty()) first().hot_image = *c.button_hot_image;
  if (c.button_pressed_image && !c.button_pressed_image->empty()) first().pressed_image = *c.button_pressed_image;
  store_given(first().offset, c.button_offset);
  if (c.button_tip && !c.button_tip->empty()) first().tip = *c.button_tip;
  it.button_state = LIST_BUTTON_IDLE;
  // An item whose buttons were all taken away keeps none: there is nothing to measure.
  if (!it.buttons.empty()) measure_button(it.buttons.front());
  return true;
}

bool ListModel::apply(std::int32_t index, const ListCellChanges& c) {
  if (!valid_item(index)) return false;
  // In a list every column number means the item itself. In a table a column below 2, zero and
  // negatives included, also lands on the item's own cell, and only a column past the last one is
  // refused.
  const bool further_cell = has_columns() && c.column >= 2;
  if (further_cell && c.column > column_count()) return false;
  ListCell& target = further_cell ? cell_at(index, c.column) : static_cast<ListCell&>(item_at(index));
  store_given(target.text, c.text);
  store_given(target.image, c.image);
  store_given(target.second_text, c.second_text);
  store_given(target.subtitle_font, c.subtitle_font);
  // A list draws no subtitle; the item's own text colour is set_item's.
  if (has_columns() && c.subtitle) target.subtitle = *c.subtitle;
  // For the item's own cell a given text colour is passed over without an error; the answer is
  // still true.
  if (further_cell && c.text_colour) target.text_colour = *c.text_colour;
  return true;
}

// ---- elements ----

ElementScope ListModel::element_scope(const ListElementTarget& t) const {
  // Sorts a target into what it reaches. Item 0 with element 0 means the whole column, and that
  // test must precede the item check because 0 is no valid item. Item 3 with element 0 means its
  // cell; item 3 with element 5, where the cell has two, gives Nothing, which is kept apart from
  // Refused.
  if (!valid_column(t.column)) return ElementScope::Refused;
  if (t.item == 0 && t.element == 0) return ElementScope::Column;
  if (!valid_item(t.item)) return ElementScope::Refused;
  if (t.element < 1) return ElementScope::Cell;
  return t.element <= count_of(*cell(t.item, t.column)) ? ElementScope::Element : ElementScope::Nothing;
}

// The scope must come from element_scope for the same target, as the cells are taken unchecked.
// Refused and Nothing give an empty result. The pointers lead into the model's own rows, so use
// them before items or columns are inserted or removed.
std::vector<ListCell*> ListModel::cells_in_scope(const ListElementTarget& t, ElementScope scope) {
  std::vector<ListCell*> cells;
  if (scope == ElementScope::Column) {
    for (std::int32_t i = 1; i <= item_count(); ++i) cells.push_back(&cell_at(i, t.column));
  } else if (scope == ElementScope::Cell || scope == ElementScope::Element) {
    cells.push_back(&cell_at(t.item, t.column));
  }
  return cells;
}

// Lists elements by item and then by number: a column whose two cells hold two and one elements
// gives 1/1, 1/2 and 2/1. A spare element not yet in use is listed too. As with cells_in_scope,
// the scope must belong to this target.
std::vector<ElementSlot> ListModel::elements_in_scope(const ListElementTarget& t, ElementScope scope) {
  std::vector<ElementSlot> slots;
  if (scope == ElementScope::Element) {
    slots.push_back({t.item, &cell_at(t.item, t.column), t.element});
    return slots;
  }
  if (scope != ElementScope::Column && scope != ElementScope::Cell) return slots;
  // A single cell is handled as a range of one item, so both scopes share the loop. With no items
  // the column range is 1 to 0 and yields nothing.
  const std::int32_t first = scope == ElementScope::Column ? 1 : t.item;
  const std::int32_t last = scope == ElementScope::Column ? item_count() : t.item;
  for (std::int32_t i = first; i <= last; ++i) {
    ListCell& c = cell_at(i, t.column);
    for (std::int32_t e = 1; e <= count_of(c); ++e) slots.push_back({i, &c, e});
  }
  return slots;
}

const ListCellElement* ListModel::element_at(std::int32_t column, std::int32_t item_index,
                                             std::int32_t element) const {
  if (!valid_column(column)) return nullptr;
  const ListCell* c = cell(item_index, column);
  if (c == nullptr || element < 1 || element > count_of(*c)) return nullptr;
  return &c->elements[static_cast<std::size_t>(element - 1)];
}

// Answers -1 where there is no such cell, as distinct from 0 for a cell without elements. A spare
// element counts as one.
std::int32_t ListModel::element_count(std::int32_t column, std::int32_t item_index) const {
  if (!valid_column(column)) return -1;
  const ListCell* c = cell(item_index, column);
  return c == nullptr ? -1 : count_of(*c);
}

std::int32_t ListModel::add_element(std::int32_t item_index, std::int32_t column, const ListElementOptions& o) {
  if (!valid_item(item_index) || !valid_column(column)) return -1;
  // Both refusals come before the cell is touched, so a failed call leaves no half-made element
  // behind.
  if (o.face_mode == FACE_IMAGES && o.normal_face.empty()) return -1;

  ListCell& c = cell_at(item_index, column);
  // A fresh cell's one spare element is taken over; every later element is appended.
  if (!(c.elements.size() == 1 && !c.elements.front().in_use)) c.elements.emplace_back();
  // Taken after the possible append, so it is the new element's own number: 1 when the spare one
  // is taken over, 2 for the next.
  const std::int32_t number = count_of(c);
  // Nothing is appended after this point, so the reference holds to the end. The append above may
  // have moved the cell's elements, which makes earlier pointers to them unusable.
  ListCellElement& e = c.elements.back();
  e.image = o.image;
  if (!o.image.empty()) e.grey_image = grey_copy(o.image);
  e.text = o.text;
  // Worked out once from the column's present width: a column 100 wide gives an element 94 wide.
  e.width = o.width.value_or(column_at(column).width - ELEMENT_WIDTH_INSET);
  e.height = o.height.value_or(DEFAULT_ELEMENT_HEIGHT);
  // Marks the spare element as taken. Otherwise the next call would find it free again and
  // overwrite it instead of appending.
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
  if (o.face_mode == FACE_IMAGES) put_element_faces(e, o.normal_face, o.hot_face, o.pressed_face, o.disabled_face);
  // The offset is stored only from column 2 on; in column 1 a given one is ignored.
  if (column >= 2) e.offset = o.offset;
  // The other badge images and the missing sizes are derived from the normal image, so without it
  // there is no badge.
  if (o.badge && !o.badge->normal_image.empty()) {
    e.has_badge = true;
    e.badge = completed_badge(*o.badge);
  }
  return number;
}

// An element number below 1 empties the cell. The anchors hold element numbers, with 0 for none,
// and so must be cleared or renumbered along with the elements. With anchors at 2 and 4, removing
// element 2 leaves 0 and 3.
bool ListModel::remove_elements(std::int32_t column, std::int32_t item_index, std::int32_t element) {
  if (!valid_column(column) || !valid_item(item_index)) return false;
  ListCell& c = cell_at(item_index, column);
  std::int32_t* anchors[] = {&c.text_left_element, &c.text_right_element, &c.subtitle_left_element,
                             &c.subtitle_right_element};
  if (element < 1) {
    c.elements.clear();
    for (std::int32_t* anchor : anchors) *anchor = 0;
    return true;
  }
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
  return true;
}

// Gives an element its align code. Some codes have a record in the cell naming the one element
// that holds them, and others have none, for which anchor_record answers null. The element number
// must be valid, as it is used unchecked.
void ListModel::apply_element_align(ListCell& c, std::int32_t element, std::int32_t align) {
  ListCellElement& e = c.elements[static_cast<std::size_t>(element - 1)];
  if (std::int32_t* wanted = anchor_record(c, align)) {
    // A code that a laid-out element holds stays with it.
    const std::int32_t holder = *wanted;
    // The record may be 0 or name no present element, so its range is checked before it is used as
    // an index.
    if (holder >= 1 && holder <= count_of(c)) {
      const win::RECT& r = c.elements[static_cast<std::size_t>(holder - 1)].rect;
      // A rectangle of non-zero width marks the holder as laid out. The request is then dropped
      // without a sign to the caller, and the element keeps its old code.
      if (r.right - r.left != 0) return;
    }
    if (align != e.align) {
      // Releases the record of the old code; otherwise the element would stand in two records at
      // once.
      if (std::int32_t* old = anchor_record(c, e.align)) *old = 0;
    }
    e.align = align;
    *wanted = element;
    return;
  }
  // The new code has no record, so there is no holder to respect and only the old record needs
  // releasing.
  if (std::int32_t* old = anchor_record(c, e.align)) *old = 0;
  e.align = align;
}

// ---- gauges ----

bool ListModel::enable_gauge(std::int32_t item_index, const ListGaugeOptions& o) {
  // Gauges can be enabled in a table only; a list is refused even though its items are cells too.
  if (!has_columns() || cell(item_index, o.column) == nullptr) return false;
  ListCell& c = cell_at(item_index, o.column);
  ListCellGauge& g = c.gauge;
  // A gauge already enabled is left exactly as it is; the new options are not merged into it.
  if (g.enabled) return false;
  g.enabled = true;
  // Taken from the cell's bounds, not from the column's width as for elements: bounds 120 wide
  // give a gauge of 114.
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
  return true;
}

// Answers the gauge of any existing cell, enabled or not, so null means only that there is no such
// cell.
ListCellGauge* ListModel::gauge(std::int32_t item_index, std::int32_t column) {
  return cell(item_index, column) == nullptr ? nullptr : &cell_at(item_index, column).gauge;
}

const ListCellGauge* ListModel::gauge(std::int32_t item_index, std::int32_t column) const {
  const ListCell* c = cell(item_index, column);
  return c == nullptr ? nullptr : &c->gauge;
}

// Searches from `start`, itself included, down to the last item without wrapping round, and
// answers the first matching item's number or -1. An empty text is refused, since as a prefix it
// would match every text.
std::int32_t ListModel::find_item(const std::string& text, std::int32_t column, std::int32_t start,
                                  bool exact) const {
  if (!valid_item(start) || text.empty()) return -1;
  const std::int32_t c = text_column(column);
  for (std::int32_t i = start; i <= item_count(); ++i) {
    const std::string& candidate = cell_at(i, c).text;
    // Without `exact` the candidate need only begin with the text: "ab" finds "abc" but not "xab".
    // Both forms are case-sensitive.
    const bool match = exact ? candidate == text : !candidate.empty() && candidate.starts_with(text);
    if (match) return i;
  }
  return -1;
}

}  // namespace toolkit

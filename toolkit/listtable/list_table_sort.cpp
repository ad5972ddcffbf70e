// Sorting the rows of a table (or the items of a list) by the texts of one column.
//
// Rows keep their identity: only the texts and second texts trade places between rows, so that
// everything else the program stored with a row number (images, data, colours, fonts, subtitles,
// elements, gauges) and the control's own numbers (current, previous and hot item, the selection)
// stay with the row number and now go with other texts.
#include <algorithm>
#include <utility>

#include "toolkit/listtable/list_table.h"

namespace toolkit {

namespace {

// Byte-wise order of two texts, each byte unsigned: code page 936 texts compare by their bytes,
// case-sensitive and regardless of locale, and a text that is the start of the other comes first.
int compare_bytes(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Two rows trade their texts and second texts, in the row's own cell and in its `cells` further
// cells; nothing else moves.
void swap_row_texts(ListItem& a, ListItem& b, std::size_t cells) {
  std::swap(a.text, b.text);
  std::swap(a.second_text, b.second_text);
  for (std::size_t j = 0; j < cells; ++j) {
    std::swap(a.sub_items[j].text, b.sub_items[j].text);
    std::swap(a.sub_items[j].second_text, b.sub_items[j].second_text);
  }
}

}  // namespace

void ListTable::sort_by_column(std::int32_t column, bool descending, bool relayout_now) {
  const std::int32_t columns = is_table() ? column_count() : 1;
  if (column < 1 || column > columns) return;
  end_edit();
  // A list's items carry a spare cell that is no column.
  const auto further_cells = static_cast<std::size_t>(columns - 1);
  const auto key = [&](std::int32_t row) -> const std::string& { return cell_at(row, column).text; };
  // A bubble sort that runs each pass only up to the last exchange of the pass before; equal keys
  // never trade places, so the order of equal rows stays.
  for (std::int32_t limit = item_count(); limit > 0;) {
    std::int32_t last_exchange = 0;
    for (std::int32_t i = 1; i < limit; ++i) {
      const int order = compare_bytes(key(i), key(i + 1));
      if (descending ? order < 0 : order > 0) {
        swap_row_texts(item_at(i), item_at(i + 1), further_cells);
        last_exchange = i;
      }
    }
    limit = last_exchange;
  }
  if (relayout_now) relayout();
}

}  // namespace toolkit

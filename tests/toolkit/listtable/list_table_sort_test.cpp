// Sorting by a column: byte order of code page 936 texts in both directions, equal keys kept in
// their order, only the texts moving between rows, and a column the control does not have.
#include "tests/toolkit/listtable/list_table_fixture.h"

namespace toolkit::testing {
namespace {

class ListTableSortTest : public ListTableTest {
 protected:
  // A table of two columns: each row's own text and its second column's text as given.
  void make_pairs(const std::vector<std::pair<std::string, std::string>>& rows) {
    make_table({.place = {.width = 300, .height = 200}, .first_column_width = 100});
    m_list.insert_column({.width = 100, .relayout = false});
    for (const auto& [first, second] : rows) {
      const std::int32_t r = m_list.add_item({.text = first, .relayout = 0});
      ListTableProbe::item(m_list, r).sub_items[0].text = second;
    }
    m_list.relayout();
  }
  // "first/second" per row, joined by spaces.
  std::string pairs() const {
    std::string out;
    for (std::int32_t r = 1; r <= m_list.item_count(); ++r) {
      out += (r > 1 ? " " : "") + m_list.item_text(r, 1) + "/" + m_list.item_text(r, 2);
    }
    return out;
  }
  // Texts as they are stored (code page 936): the bytes, each as two hex digits, "." between texts.
  static std::string hex(const std::string& joined) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : joined) {
      const auto b = static_cast<unsigned char>(ch);
      if (ch == ' ') {
        out += '.';
      } else {
        out += digits[b >> 4];
        out += digits[b & 0xF];
      }
    }
    return out;
  }
};

TEST_F(ListTableSortTest, RowsOrderByTheBytesOfTheirTextsInEitherDirection) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    bool descending;
    std::vector<std::string> sorted;
  };
  // Code page 936 bytes: 李 C0 EE, 王 CD F5, 张 D5 C5, 三 C8 FD, 中 D6 D0. A double-byte character
  // has its high bit set and so sorts after every single-byte one.
  const Case cases[] = {
      {"letters", {"b", "a", "c"}, false, {"a", "b", "c"}},
      {"letters descending", {"b", "a", "c"}, true, {"c", "b", "a"}},
      {"upper case first, a prefix before its longer text", {"ab", "a", "B", "b"}, false, {"B", "a", "ab", "b"}},
      {"the empty text first", {"x", "", "A"}, false, {"", "A", "x"}},
      {"the empty text last", {"", "x", "A"}, true, {"x", "A", ""}},
      {"double-byte after single-byte", {"中", "z", "王", "Z", "李"}, false, {"Z", "z", "李", "王", "中"}},
      {"double-byte descending", {"李", "中", "z", "王"}, true, {"中", "王", "李", "z"}},
      {"a name before its longer form", {"张三", "王", "张"}, false, {"王", "张", "张三"}},
      {"a name after its longer form", {"张", "王", "张三"}, true, {"张三", "张", "王"}},
      {"one row", {"中"}, true, {"中"}},
      {"no rows", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_table();
    add_texts(c.texts);
    m_list.sort_by_column(1, c.descending);
    std::string expected;
    for (std::size_t i = 0; i < c.sorted.size(); ++i) expected += (i > 0 ? " " : "") + c.sorted[i];
    EXPECT_EQ(hex(texts()), hex(expected));
    m_list.destroy();
    m_list = ListTable();
  }
}

TEST_F(ListTableSortTest, EqualKeysKeepTheirOrder) {
  struct Case {
    std::int32_t column;
    bool descending;
    const char* expected;
  };
  const Case cases[] = {
      {1, false, "甲/2 甲/4 乙/1 乙/3"},
      {1, true, "乙/1 乙/3 甲/2 甲/4"},
      {2, true, "甲/4 乙/3 甲/2 乙/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column * 10 + (c.descending ? 1 : 0));
    make_pairs({{"乙", "1"}, {"甲", "2"}, {"乙", "3"}, {"甲", "4"}});
    m_list.sort_by_column(c.column, c.descending);
    EXPECT_EQ(pairs(), c.expected);
    m_list.destroy();
    m_list = ListTable();
  }
}

TEST_F(ListTableSortTest, OnlyTheTextsMoveEverythingElseStaysWithItsRowNumber) {
  make_pairs({{"r1", "c"}, {"r2", "a"}, {"r3", "b"}});
  for (std::int32_t r = 1; r <= 3; ++r) {
    ListItem& row = ListTableProbe::item(m_list, r);
    row.second_text = "s" + std::to_string(r);
    row.sub_items[0].second_text = "t" + std::to_string(r);
    row.subtitle = "sub" + std::to_string(r);
    row.sub_items[0].image = Bytes{static_cast<std::uint8_t>(r)};
    m_list.set_item_data(r, 100 + r);
  }
  m_list.select_item(3);
  m_list.sort_by_column(2);
  // Every text and second text of a row travels with its key.
  EXPECT_EQ(pairs(), "r2/a r3/b r1/c");
  EXPECT_EQ(m_list.item_second_text(1, 1) + m_list.item_second_text(1, 2), "s2t2");
  EXPECT_EQ(m_list.item_second_text(3, 1) + m_list.item_second_text(3, 2), "s1t1");
  // What the program stored under a row number stays there, and so do the selection and the
  // current row: row 3 is still the one selected, now showing other texts.
  for (std::int32_t r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(m_list.item_data(r), 100 + r);
    EXPECT_EQ(m_list.item_subtitle(r, 1), "sub" + std::to_string(r));
    EXPECT_EQ(m_list.cell_image(r, 2), Bytes{static_cast<std::uint8_t>(r)});
  }
  EXPECT_TRUE(m_list.is_item_selected(3));
  EXPECT_FALSE(m_list.is_item_selected(1));
  EXPECT_EQ(m_list.item_text(3, 1), "r1");
}

TEST_F(ListTableSortTest, AColumnTheControlDoesNotHaveSortsNothing) {
  struct Case {
    const char* name;
    bool table;
    std::int32_t column;
  };
  const Case cases[] = {
      {"column 0", true, 0},         {"a negative column", true, -1}, {"beyond the columns", true, 3},
      {"a list's column 2", false, 2}, {"a list's column 0", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.table) {
      make_pairs({{"b", "y"}, {"a", "x"}});
    } else {
      make_list();
      add_texts({"b", "a"});
    }
    const std::string before = texts();
    m_list.sort_by_column(c.column);
    EXPECT_EQ(texts(), before);
    // The list's one column sorts.
    if (!c.table) {
      m_list.sort_by_column(1);
      EXPECT_EQ(texts(), "a b");
    }
    m_list.destroy();
    m_list = ListTable();
  }
}

}  // namespace
}  // namespace toolkit::testing

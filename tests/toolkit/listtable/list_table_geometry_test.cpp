// Placing a cell's elements, their badges and the cell's gauge: flows, alignments, anchored
// elements, fixed offsets, and the truncation of halves toward zero.
#include "tests/toolkit/listtable/list_table_fixture.h"

namespace toolkit::testing {
namespace {

struct ElementSpec {
  std::int32_t width, height;
  std::int32_t align = 0;
  PointRecord offset{};
};

class ListGeometryTest : public ListTableTest {
 protected:
  ListGeometryTest() {
    make_table();
    m_list.insert_column({.relayout = false});
    m_list.add_item({.relayout = 0});
  }
  // The cell of row 1 in `column`, with these bounds, flow settings and elements.
  ListCell& set_cell(std::int32_t column, RectF bounds, std::int32_t flow, std::int32_t align,
                     const std::vector<ElementSpec>& elements, std::int32_t spacing = 3) {
    ListItem& row = ListTableProbe::item(m_list, 1);
    ListCell& c = column == 1 ? static_cast<ListCell&>(row) : row.sub_items[static_cast<std::size_t>(column - 2)];
    c.bounds = bounds;
    c.element_flow = flow;
    c.element_align = align;
    c.element_spacing = spacing;
    c.elements.clear();
    for (const ElementSpec& s : elements) {
      ListCellElement e;
      e.in_use = true;
      e.width = s.width;
      e.height = s.height;
      e.align = s.align;
      e.offset = s.offset;
      c.elements.push_back(e);
    }
    return c;
  }
  // "left,top right,bottom" of every element of the cell, separated by " | ".
  static std::string rects(const ListCell& c) {
    std::string out;
    for (const ListCellElement& e : c.elements) {
      if (!out.empty()) out += " | ";
      out += std::to_string(e.rect.left) + "," + std::to_string(e.rect.top) + " " + std::to_string(e.rect.right) +
             "," + std::to_string(e.rect.bottom);
    }
    return out;
  }
};

TEST_F(ListGeometryTest, ElementsFlowFromTheGroupsStartWithTheirSpacing) {
  constexpr std::int32_t ROW = 1;
  constexpr std::int32_t COLUMN = 0;
  struct Case {
    const char* what;
    RectF bounds;
    std::int32_t flow, group_align;
    std::vector<ElementSpec> elements;
    std::string placed;
  };
  const std::vector<ElementSpec> three16 = {{16, 10}, {16, 10}, {16, 10}};
  const Case cases[] = {
      {"start", {10, 0, 100, 30}, ROW, 1, three16, "11,8 27,18 | 30,8 46,18 | 49,8 65,18"},
      // The extent counts a spacing after the last element too: 48 + 3 x 3 = 57.
      {"end", {10, 0, 100, 30}, ROW, 2, three16, "52,8 68,18 | 71,8 87,18 | 90,8 106,18"},
      {"centred", {10, 0, 100, 30}, ROW, 0, three16, "31,8 47,18 | 50,8 66,18 | 69,8 85,18"},
      // (50 - 57) / 2 = -3.5 becomes -3, toward zero.
      {"centred, wider than the cell", {0, 0, 50, 30}, ROW, 0, three16, "-3,8 13,18 | 16,8 32,18 | 35,8 51,18"},
      // Across the row: start flush, end and centre shifted 2 pixels toward the start.
      {"across", {0, 5, 100, 30}, ROW, 1, {{10, 10, 1}, {10, 10, 2}, {10, 10, 0}},
       "1,5 11,15 | 14,23 24,33 | 27,13 37,23"},
      {"column flow", {0, 0, 40, 100}, COLUMN, 1, {{10, 20, 0}, {10, 20, 1}}, "13,1 23,21 | 0,24 10,44"},
      // An anchored element takes the place where the next one starts, and no room.
      {"anchored between", {10, 0, 100, 30}, ROW, 1, {{16, 10}, {8, 8, 3}, {16, 10}},
       "11,8 27,18 | 30,9 38,17 | 30,8 46,18"},
      {"anchored first", {10, 0, 100, 30}, ROW, 1, {{8, 8, 4}, {16, 10}}, "11,9 19,17 | 11,8 27,18"},
  };
  for (const Case& c : cases) {
    ListCell& cell = set_cell(1, c.bounds, c.flow, c.group_align, c.elements);
    m_list.item_geometry(1, 1);
    EXPECT_EQ(rects(cell), c.placed) << c.what;
  }
}

TEST_F(ListGeometryTest, FixedOffsetsPlaceElementsOfFurtherColumnsOnly) {
  const std::vector<ElementSpec> elements = {{10, 10, 1, {4, 7}}, {10, 10, 1, {0, 7}}};
  ListCell& second = set_cell(2, {50, 20, 100, 30}, 1, 1, elements);
  m_list.item_geometry(1, 2);
  // Both values set: at the offset; one of them 0: ignored. The next element starts after the
  // stored rectangle.
  EXPECT_EQ(rects(second), "54,27 64,37 | 67,20 77,30");
  ListCell& first = set_cell(1, {50, 20, 100, 30}, 1, 1, elements);
  m_list.item_geometry(1, 1);
  EXPECT_EQ(rects(first), "51,20 61,30 | 64,20 74,30");
}

TEST_F(ListGeometryTest, OneElementAloneGetsThePlaceOfTheWholeFlowAndTheOthersStay) {
  ListCell& cell = set_cell(1, {10, 0, 100, 30}, 1, 1, {{16, 10}, {16, 10}, {16, 10}});
  m_list.item_geometry(1, 1, 3, true);
  EXPECT_EQ(rects(cell), "0,0 0,0 | 0,0 0,0 | 49,8 65,18");
  // Numbers outside the cell place nothing.
  m_list.item_geometry(1, 1, 4, true);
  m_list.item_geometry(1, 3);
  m_list.item_geometry(2, 1);
  EXPECT_EQ(rects(cell), "0,0 0,0 | 0,0 0,0 | 49,8 65,18");
}

TEST_F(ListGeometryTest, ABadgeSitsInItsCornerAndBottomBadgesOfFurtherColumnsOnePixelHigher) {
  struct Case {
    std::int32_t corner;
    std::int32_t column;
    win::RECT badge;
  };
  // The element is 30 x 20 at (100, 40); the badge 8 x 8, no offsets.
  const Case cases[] = {
      {0, 1, {121, 42, 129, 50}}, {1, 1, {121, 52, 129, 60}}, {1, 2, {121, 51, 129, 59}},
      {2, 1, {102, 42, 110, 50}}, {3, 1, {102, 52, 110, 60}}, {3, 2, {102, 51, 110, 59}},
      {7, 1, {0, 0, 8, 8}},
  };
  for (const Case& c : cases) {
    ListCell& cell = set_cell(c.column, {}, 1, 1, {{30, 20}});
    ListCellElement& e = cell.elements.front();
    e.rect = {100, 40, 130, 60};
    e.has_badge = true;
    e.badge = {.corner = c.corner, .width = 8, .height = 8};
    m_list.element_geometry(1, c.column, 1);
    EXPECT_EQ(e.badge_rect.left, c.badge.left) << c.corner << " " << c.column;
    EXPECT_EQ(e.badge_rect.top, c.badge.top) << c.corner << " " << c.column;
    EXPECT_EQ(e.badge_rect.right, c.badge.right) << c.corner << " " << c.column;
    EXPECT_EQ(e.badge_rect.bottom, c.badge.bottom) << c.corner << " " << c.column;
  }
  // Without a badge the old rectangle stays.
  ListCell& cell = set_cell(1, {}, 1, 1, {{30, 20}});
  cell.elements.front().badge_rect = {1, 2, 3, 4};
  m_list.element_geometry(1, 1, 1);
  EXPECT_EQ(cell.elements.front().badge_rect.right, 3);
}

TEST_F(ListGeometryTest, AGaugeIsPlacedByItsAlignmentsWithThreePixelMargins) {
  struct Case {
    std::int32_t h_align, v_align;
    win::RECT rect;
  };
  // The cell is 100 x 30 at (10, 20); the gauge 50 x 15.
  const Case cases[] = {
      {1, 1, {13, 23, 63, 38}},
      {2, 2, {57, 32, 107, 47}},
      {0, 0, {35, 27, 85, 42}},
  };
  for (const Case& c : cases) {
    ListCell& cell = set_cell(2, {10, 20, 100, 30}, 1, 1, {});
    cell.gauge = {.h_align = c.h_align, .v_align = c.v_align, .width = 50, .height = 15, .enabled = true};
    m_list.element_metric(1, 2);
    EXPECT_EQ(cell.gauge.rect.left, c.rect.left) << c.h_align;
    EXPECT_EQ(cell.gauge.rect.top, c.rect.top) << c.v_align;
    EXPECT_EQ(cell.gauge.rect.right, c.rect.right) << c.h_align;
    EXPECT_EQ(cell.gauge.rect.bottom, c.rect.bottom) << c.v_align;
  }
}

}  // namespace
}  // namespace toolkit::testing

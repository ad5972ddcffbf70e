/*
 * Tests regions at three levels: the GDI calls on region handles, the clip a device context builds
 * from them, and the internal Region class with its helpers. Expected shapes are mostly checked
 * pixel by pixel, through PtInRegion for a region and GetPixel for a clip, while returned type
 * codes tell empty, single-rectangle and complex results apart. Clip tests draw on small memory
 * surfaces, so what can be read is limited by both the clip and the surface edge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/gdi_detail.h"
#include "platform/win/region.h"
#include "tests/platform/win/gdi_test_support.h"

namespace win {
namespace {

using test::MemoryDc;

// Left and top belong to the rectangle, right and bottom do not, the same edge rule the regions
// are held to.
bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// One combine mode: type is the result code expected for the two overlapping rectangles of the
// test below, and rule decides a pixel from its membership in the first and second operand.
struct ModeCase {
  int mode;
  int type;
  std::function<bool(bool, bool)> rule;
};

const std::vector<ModeCase>& mode_cases() {
  // AND leaves the single overlap 2,2 to 4,4, hence SIMPLEREGION; OR, XOR and DIFF leave outlines
  // that no single rectangle can describe. COPY ignores the second operand.
  static const std::vector<ModeCase> cases = {
      {RGN_AND, SIMPLEREGION, [](bool a, bool b) { return a && b; }},
      {RGN_OR, COMPLEXREGION, [](bool a, bool b) { return a || b; }},
      {RGN_XOR, COMPLEXREGION, [](bool a, bool b) { return a != b; }},
      {RGN_DIFF, COMPLEXREGION, [](bool a, bool b) { return a && !b; }},
      {RGN_COPY, SIMPLEREGION, [](bool a, bool) { return a; }},
  };
  return cases;
}

TEST(Regions, CombineModesMatchThePixelRule) {
  const RECT a{0, 0, 4, 4};
  const RECT b{2, 2, 6, 7};
  for (const ModeCase& c : mode_cases()) {
    SCOPED_TRACE(c.mode);
    HRGN ra = CreateRectRgnIndirect(&a);
    HRGN rb = CreateRectRgnIndirect(&b);
    // The destination must be an existing region; its empty start is replaced by the result.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, ra, rb, c.mode), c.type);
    // The scan starts one pixel before both rectangles and ends beyond them (x to 7, y to 8), so
    // stray pixels outside the result are caught too.
    for (int y = -1; y < 9; ++y) {
      for (int x = -1; x < 8; ++x) {
        ASSERT_EQ(PtInRegion(out, x, y) != 0, c.rule(inside(a, x, y), inside(b, x, y))) << x << "," << y;
      }
    }
    // The result may be one of the operands.
    EXPECT_EQ(CombineRgn(ra, ra, rb, c.mode), c.type);
    EXPECT_TRUE(EqualRgn(ra, out));
    for (HRGN r : {ra, rb, out}) EXPECT_TRUE(DeleteObject(r));
  }
}

TEST(Regions, SamePixelsMakeEqualRegions) {
  HRGN left = CreateRectRgn(0, 0, 2, 2);
  HRGN right = CreateRectRgn(2, 0, 4, 2);
  HRGN whole = CreateRectRgn(4, 2, 0, 0);  // given the wrong way round
  // The halves meet at x = 2 with equal rows, so they must merge into one rectangle for the type
  // to be simple.
  EXPECT_EQ(CombineRgn(left, left, right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(left, whole));
  RECT box;
  EXPECT_EQ(GetRgnBox(left, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 4, 2}));
  // Taking everything away leaves an empty region with an empty box.
  EXPECT_EQ(CombineRgn(left, left, whole, RGN_DIFF), NULLREGION);
  EXPECT_EQ(GetRgnBox(left, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{}));
}

TEST(Regions, RoundRectangleLeavesItsCornersOut) {
  // Covers 0..19 in both directions: one pixel less than the rectangle region.
  HRGN round = CreateRoundRectRgn(0, 0, 21, 21, 10, 10);
  RECT box;
  EXPECT_EQ(GetRgnBox(round, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
  struct Probe {
    int x, y;
    bool in;
  };
  for (const Probe p : {Probe{10, 0, true}, Probe{0, 10, true}, Probe{19, 10, true}, Probe{10, 19, true},
                        Probe{10, 10, true}, Probe{5, 5, true}, Probe{0, 0, false}, Probe{19, 0, false},
                        Probe{0, 19, false}, Probe{19, 19, false}, Probe{2, 0, false}, Probe{0, 2, false}, Probe{1, 1, true}, Probe{20, 10, false},
                        Probe{10, 20, false}}) {
    EXPECT_EQ(PtInRegion(round, p.x, p.y) != 0, p.in) << p.x << "," << p.y;
  }
  // Holds just the pixels (0,0) and (1,0), which the rounding cuts off, though it lies inside the
  // bounding box. So RectInRegion has to test the real shape, not the box. The larger rectangle
  // reaches (1,1), which is in.
  const RECT corner{0, 0, 2, 1};
  const RECT reaching_in{0, 0, 5, 5};
  EXPECT_FALSE(RectInRegion(round, &corner));
  EXPECT_TRUE(RectInRegion(round, &reaching_in));
  // Symmetric: each row is as wide as its mirror row.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Covered pixels run from 0 to 19, so the mirror of y is 19 - y: row 0 pairs with row 19,
      // row 9 with row 10.
      ASSERT_EQ(PtInRegion(round, x, y), PtInRegion(round, x, 19 - y)) << x << "," << y;
      ASSERT_EQ(PtInRegion(round, x, y), PtInRegion(round, 19 - x, y)) << x << "," << y;
    }
  }
  // Without a corner it is the plain rectangle, one pixel smaller.
  HRGN square = CreateRoundRectRgn(0, 0, 21, 21, 0, 0);
  HRGN plain = CreateRectRgn(0, 0, 20, 20);
  EXPECT_TRUE(EqualRgn(square, plain));
  // An ellipse larger than the rectangle is capped at it.
  HRGN capped = CreateRoundRectRgn(0, 0, 11, 11, 500, 500);
  EXPECT_TRUE(PtInRegion(capped, 5, 0));
  EXPECT_FALSE(PtInRegion(capped, 2, 0));
}

TEST(Regions, OffsetAndRectTests) {
  HRGN r = CreateRectRgn(0, 0, 3, 3);
  // Moves the square to 10,-1 to 13,2, so its last column is 12.
  EXPECT_EQ(OffsetRgn(r, 10, -1), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(r, 10, -1));
  EXPECT_FALSE(PtInRegion(r, 13, 0));  // right and bottom are exclusive
  const RECT touching{13, 0, 20, 5};
  // Put in order this is 12,0 to 20,5, which shares column 12 with the region; the touching
  // rectangle starts at 13 and shares nothing.
  const RECT inverted{20, 5, 12, 0};
  EXPECT_FALSE(RectInRegion(r, &touching));
  EXPECT_TRUE(RectInRegion(r, &inverted));
  EXPECT_FALSE(RectInRegion(r, nullptr));
  DeleteObject(r);
  // A deleted region is refused everywhere.
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), ERROR);
  EXPECT_EQ(OffsetRgn(r, 1, 1), ERROR);
  EXPECT_FALSE(PtInRegion(r, 10, 0));
  EXPECT_FALSE(DeleteObject(r));
  HRGN out = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(CombineRgn(out, r, out, RGN_OR), ERROR);
  // The handles are valid here, so the unknown mode alone causes the error.
  EXPECT_EQ(CombineRgn(out, out, out, 9), ERROR);
}

TEST(Regions, InternalHelpersCopyAndList) {
  // The first two rectangles overlap in row 0 and come back joined as 0 to 4; row 1 has a
  // different width and stays a rectangle of its own.
  HRGN r = detail::create_region({RECT{0, 0, 2, 1}, RECT{1, 0, 4, 1}, RECT{0, 1, 1, 2}});
  EXPECT_EQ(detail::region_rects(r), (std::vector<RECT>{RECT{0, 0, 4, 1}, RECT{0, 1, 1, 2}}));
  HRGN copy = detail::copy_region(r);
  // Moving the original after copying shows that the copy has its own data: (3,0) stays in the
  // copy and leaves the original.
  OffsetRgn(r, 100, 0);
  EXPECT_TRUE(detail::region_contains(copy, 3, 0));
  EXPECT_FALSE(detail::region_contains(r, 3, 0));
  // A null handle copies to a null handle and lists no rectangles.
  EXPECT_EQ(detail::copy_region(0), 0u);
  EXPECT_TRUE(detail::region_rects(0).empty());
}

// Whether each pixel of a DC's first row can be read: the row's clip.
std::vector<bool> readable_row(const MemoryDc& m) {
  std::vector<bool> row;
  // GetPixel gives CLR_INVALID outside the clip, while a black pixel reads as 0, so the two cannot
  // be confused.
  for (int x = 0; x < m.width(); ++x) row.push_back(GetPixel(m.dc(), x, 0) != CLR_INVALID);
  return row;
}

TEST(Clipping, IntersectAndExcludeNarrowTheClip) {
  MemoryDc m(10, 10);
  RECT box;
  EXPECT_EQ(GetClipBox(m.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  // 0 means no clip has been set, although GetClipBox already reports the whole surface; once a
  // clip is set the call returns 1.
  EXPECT_EQ(GetClipRgn(m.dc(), CreateRectRgn(0, 0, 0, 0)), 0);

  EXPECT_EQ(IntersectClipRect(m.dc(), 2, 2, 8, 8), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(m.dc(), 4, 4, 6, 6), COMPLEXREGION);
  EXPECT_EQ(GetClipBox(m.dc(), &box), COMPLEXREGION);
  // The hole lies wholly inside the clip, so the type turns complex but the bounding box stays the
  // same.
  EXPECT_EQ(box, (RECT{2, 2, 8, 8}));
  EXPECT_EQ(GetPixel(m.dc(), 5, 5), CLR_INVALID);
  EXPECT_EQ(GetPixel(m.dc(), 1, 5), CLR_INVALID);
  EXPECT_EQ(GetPixel(m.dc(), 3, 5), 0u);

  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(m.dc(), clip), 1);
  EXPECT_FALSE(PtInRegion(clip, 5, 5));
  EXPECT_TRUE(PtInRegion(clip, 7, 7));

  // A null region removes the clip, so the pixel in the former hole can be read again.
  EXPECT_EQ(SelectClipRgn(m.dc(), 0), SIMPLEREGION);
  EXPECT_EQ(GetPixel(m.dc(), 5, 5), 0u);
  // Excluding from no clip starts from the whole surface.
  EXPECT_EQ(ExcludeClipRect(m.dc(), 0, 0, 10, 1), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(m.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 1, 10, 10}));
  // Clip outside the surface leaves nothing to draw on.
  IntersectClipRect(m.dc(), 20, 20, 30, 30);
  EXPECT_EQ(GetClipBox(m.dc(), &box), NULLREGION);
}

TEST(Clipping, ExtSelectClipRgnCombinesWithTheCurrentClip) {
  // Current clip: columns 0..4; region: columns 3..9.
  struct Case {
    int mode;
    std::vector<bool> row;
  };
  const std::vector<bool> none(10, false);
  const Case cases[] = {
      {RGN_AND, {0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
      {RGN_OR, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {RGN_XOR, {1, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
      {RGN_DIFF, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {RGN_COPY, {0, 0, 0, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    MemoryDc m(10, 1);
    HRGN region = CreateRectRgn(3, 0, 10, 1);
    // Must come before the combine call, as it sets the current clip that the modes work on.
    IntersectClipRect(m.dc(), 0, 0, 5, 1);
    EXPECT_NE(ExtSelectClipRgn(m.dc(), region, c.mode), ERROR);
    EXPECT_EQ(readable_row(m), c.row);
    DeleteObject(region);
    EXPECT_EQ(readable_row(m), c.row) << "the clip is a copy of the region";
  }
  MemoryDc m(10, 1);
  // With AND a null region is an error, but with COPY it resets the clip to none.
  EXPECT_EQ(ExtSelectClipRgn(m.dc(), 0, RGN_AND), ERROR);
  EXPECT_EQ(ExtSelectClipRgn(m.dc(), 0, RGN_COPY), SIMPLEREGION);
  EXPECT_EQ(ExtSelectClipRgn(m.dc(), CreateRectRgn(0, 0, 1, 1), 0), ERROR);
  // AND with no clip yet takes the region as it is; the surface still limits the drawing.
  HRGN first = CreateRectRgn(8, 0, 20, 1);
  EXPECT_EQ(ExtSelectClipRgn(m.dc(), first, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(readable_row(m), (std::vector<bool>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(GetClipRgn(m.dc(), first), 1);
  RECT box;
  GetRgnBox(first, &box);
  // The stored clip keeps its full extent to x = 20, though the surface ends at 10.
  EXPECT_EQ(box, (RECT{8, 0, 20, 1}));
  // A region selected as an object clips too.
  HRGN second = CreateRectRgn(0, 0, 1, 1);
  // For a region SelectObject returns the region type instead of the previously selected object.
  // The new clip replaces the old one: an intersection with columns 8 and up would leave nothing
  // readable.
  EXPECT_EQ(SelectObject(m.dc(), second), static_cast<HGDIOBJ>(SIMPLEREGION));
  EXPECT_EQ(readable_row(m), (std::vector<bool>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RegionClass, BandsStayCanonicalThroughCombination) {
  using detail::Region;
  // An L shape built two ways holds the same rectangles.
  Region a = Region(RECT{0, 0, 2, 4}).combined(Region(RECT{0, 2, 4, 4}), Region::Op::Or);
  Region b = Region(RECT{0, 0, 4, 4}).combined(Region(RECT{2, 0, 4, 2}), Region::Op::Diff);
  EXPECT_EQ(a, b);
  // The shape is split where its width changes, at y = 2: two columns above, four below. Comparing
  // rectangle lists is only a valid test of equal shape because both ways of building it end in
  // this same split.
  EXPECT_EQ(a.rects(), (std::vector<RECT>{RECT{0, 0, 2, 2}, RECT{0, 2, 4, 4}}));
  // Zero width makes a region empty, whatever its height.
  EXPECT_TRUE(Region(RECT{3, 3, 3, 9}).empty());
}

}  // namespace
}  // namespace win

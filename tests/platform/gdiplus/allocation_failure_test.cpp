// Memory that cannot be had inside a flat call: the call answers OutOfMemory and the program
// goes on. This program replaces operator new so that a test can make every allocation on its
// own thread fail for the length of one call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/platform/gdiplus/gdip_fixture.h"

namespace {
thread_local bool allocations_fail = false;
}  // namespace

void* operator new(std::size_t size) {
  if (allocations_fail) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace gdip::testing {
namespace {

// Runs `call` with every allocation on this thread failing and answers its status.
template <class F>
Status without_memory(F&& call) {
  allocations_fail = true;
  Status s = call();
  allocations_fail = false;
  return s;
}

class AllocationFailure : public Canvas {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    win::ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    Canvas::SetUp();
  }
};

TEST_F(AllocationFailure, PathsAndRegionsAnswerOutOfMemoryAndStayUsable) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  const GpPointF points[] = {{1, 1}, {40, 1}, {40, 40}, {1, 40}};
  EXPECT_EQ(without_memory([&] { return GdipAddPathLine2(path, points, 4); }), OutOfMemory);
  EXPECT_EQ(without_memory([&] { return GdipAddPathEllipse(path, 0, 0, 30, 30); }), OutOfMemory);
  GpPath* clone = nullptr;
  EXPECT_EQ(without_memory([&] { return GdipClonePath(path, &clone); }), OutOfMemory);
  EXPECT_EQ(clone, nullptr);
  // The path still takes points and draws once memory is back.
  ASSERT_EQ(GdipResetPath(path), Ok);
  ASSERT_EQ(GdipAddPathLine2(path, points, 4), Ok);
  INT count = 0;
  EXPECT_EQ(GdipGetPointCount(path, &count), Ok);
  EXPECT_EQ(count, 4);

  GpRegion* region = nullptr;
  ASSERT_EQ(GdipCreateRegion(&region), Ok);
  const GpRectF rect{0, 0, 10, 10};
  EXPECT_EQ(without_memory([&] { return GdipCombineRegionRect(region, &rect, CombineModeIntersect); }), OutOfMemory);
  EXPECT_EQ(without_memory([&] { return GdipCombineRegionPath(region, path, CombineModeXor); }), OutOfMemory);
  ASSERT_EQ(GdipSetEmpty(region), Ok);
  ASSERT_EQ(GdipCombineRegionRect(region, &rect, CombineModeUnion), Ok);
  BOOL inside = 0;
  EXPECT_EQ(GdipIsVisibleRegionPoint(region, 5, 5, m_graphics, &inside), Ok);
  EXPECT_TRUE(inside);

  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &brush), Ok);
  ASSERT_EQ(GdipFillPath(m_graphics, brush, path), Ok);
  EXPECT_PIXEL(20, 20, 0xFF0000FF);
  GdipDeleteBrush(brush);
  GdipDeleteRegion(region);
  GdipDeletePath(path);
}

TEST_F(AllocationFailure, TextCallsAnswerOutOfMemory) {
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"微软雅黑", nullptr, &family), Ok);
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, &font), Ok);
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
  const CharacterRange ranges[] = {{0, 2}, {3, 1}};
  EXPECT_EQ(without_memory([&] { return GdipSetStringFormatMeasurableCharacterRanges(format, 2, ranges); }),
            OutOfMemory);
  const GpRectF layout{0, 0, 60, 30};
  GpRectF box{};
  EXPECT_EQ(without_memory([&] {
              return GdipMeasureString(m_graphics, u"level", -1, font, &layout, format, &box, nullptr, nullptr);
            }),
            OutOfMemory);
  // Once memory is back the same calls work.
  EXPECT_EQ(GdipSetStringFormatMeasurableCharacterRanges(format, 2, ranges), Ok);
  EXPECT_EQ(GdipMeasureString(m_graphics, u"level", -1, font, &layout, format, &box, nullptr, nullptr), Ok);
  EXPECT_GT(box.Width, 0);
  GdipDeleteStringFormat(format);
  GdipDeleteFont(font);
  GdipDeleteFontFamily(family);
}

}  // namespace
}  // namespace gdip::testing

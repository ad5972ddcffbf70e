#include "tests/platform/gdiplus/gdip_fixture.h"

namespace gdip::testing {
namespace {

class Text : public Canvas {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    win::ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    Canvas::make(200, 60);
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"微软雅黑", nullptr, &m_family), Ok);
    ASSERT_EQ(GdipCreateFont(m_family, 16, FontStyleRegular, UnitPixel, &m_font), Ok);
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &m_brush), Ok);
  }
  void TearDown() override {
    GdipDeleteBrush(m_brush);
    GdipDeleteFont(m_font);
    GdipDeleteFontFamily(m_family);
    Canvas::TearDown();
  }
  // Dark pixels in a column range.
  int ink(int x0, int x1) {
    int count = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = 0; y < 60; ++y)
        if ((pixel(x, y) >> 24) > 128) ++count;
    return count;
  }
  GpRectF measure(const char16_t* text, GpRectF layout, const GpStringFormat* format, INT* fitted = nullptr,
                  INT* lines = nullptr) {
    GpRectF box;
    EXPECT_EQ(GdipMeasureString(m_graphics, text, -1, m_font, &layout, format, &box, fitted, lines), Ok);
    return box;
  }

  GpFontFamily* m_family = nullptr;
  GpFont* m_font = nullptr;
  GpSolidFill* m_brush = nullptr;
};

TEST_F(Text, ChineseFaceNamesResolveAndChineseTextHasInk) {
  for (const char16_t* name : {u"黑体", u"宋体"}) {
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipCreateFontFamilyFromName(name, nullptr, &family), Ok);
    GdipDeleteFontFamily(family);
  }
  // The installed font answers to its own names too, in any case.
  for (const char16_t* name : {u"WenQuanYi Micro Hei", u"wenquanyi micro hei", u"文泉驿微米黑"}) {
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipCreateFontFamilyFromName(name, nullptr, &family), Ok);
    GdipDeleteFontFamily(family);
  }
  GpFontFamily* missing = nullptr;
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"No Such Face Anywhere", nullptr, &missing), FontFamilyNotFound);
  EXPECT_EQ(missing, nullptr);
  WCHAR name[32];
  ASSERT_EQ(GdipGetFamilyName(m_family, name, 0), Ok);
  EXPECT_EQ(std::u16string(name), u"微软雅黑");

  GpRectF layout{0, 0, 200, 60};
  ASSERT_EQ(GdipDrawString(m_graphics, u"关闭", -1, m_font, &layout, nullptr, m_brush), Ok);
  EXPECT_GT(ink(0, 50), 30);
  EXPECT_EQ(ink(60, 200), 0);
}

TEST_F(Text, MeasureGrowsWithTheTextAndTrailingSpacesCountOnlyWhenAsked) {
  GpRectF none{0, 0, 0, 0};
  GpRectF one = measure(u"关", none, nullptr);
  GpRectF two = measure(u"关闭", none, nullptr);
  GpRectF more = measure(u"关闭关闭", none, nullptr);
  EXPECT_GT(one.Width, 8);
  EXPECT_GT(two.Width, one.Width + 8);
  EXPECT_GT(more.Width, two.Width + 16);
  EXPECT_NEAR(one.Height, two.Height, 0.5);
  EXPECT_GT(one.Height, 14);

  GpStringFormat* typographic = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&typographic), Ok);
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCloneStringFormat(typographic, &format), Ok);
  GpRectF plain = measure(u"ab", none, format);
  GpRectF spaced = measure(u"ab   ", none, format);
  EXPECT_NEAR(plain.Width, spaced.Width, 0.5);
  INT flags = 0;
  GdipGetStringFormatFlags(format, &flags);
  ASSERT_EQ(GdipSetStringFormatFlags(format, flags | StringFormatFlagsMeasureTrailingSpaces), Ok);
  spaced = measure(u"ab   ", none, format);
  EXPECT_GT(spaced.Width, plain.Width + 6);
  // The default format pads by a sixth of the em on each side; the typographic one does not.
  EXPECT_NEAR(measure(u"ab", none, nullptr).Width, plain.Width + 16.0f / 3, 1.0);
  GdipDeleteStringFormat(format);
  GdipDeleteStringFormat(typographic);  // a generic format survives deletion
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&typographic), Ok);
  EXPECT_EQ(GdipGetStringFormatFlags(typographic, &flags), Ok);
}

TEST_F(Text, WrappingFillsLinesAndNoWrapKeepsOne) {
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
  INT fitted = 0, lines = 0;
  GpRectF narrow{0, 0, 60, 200};
  GpRectF box = measure(u"one two three four", narrow, format, &fitted, &lines);
  EXPECT_GT(lines, 1);
  EXPECT_EQ(fitted, 18);
  EXPECT_LE(box.Width, 60.5f);
  ASSERT_EQ(GdipSetStringFormatFlags(format, StringFormatFlagsNoWrap), Ok);
  measure(u"one two three four", narrow, format, &fitted, &lines);
  EXPECT_EQ(lines, 1);
  // A line limit shows only whole lines.
  ASSERT_EQ(GdipSetStringFormatFlags(format, StringFormatFlagsLineLimit), Ok);
  GpRectF short_box{0, 0, 60, 30};
  measure(u"one two three four", short_box, format, &fitted, &lines);
  EXPECT_EQ(lines, 1);
  EXPECT_LT(fitted, 18);
  GdipDeleteStringFormat(format);
}

TEST_F(Text, EllipsisTrimmingShortensWhatIsDrawn) {
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(StringFormatFlagsNoWrap, 0, &format), Ok);
  GpRectF layout{0, 0, 60, 30};
  ASSERT_EQ(GdipSetStringFormatTrimming(format, StringTrimmingCharacter), Ok);
  const char16_t* text = u"WWWWWWWWWWWWWWWW";
  ASSERT_EQ(GdipDrawString(m_graphics, text, -1, m_font, &layout, format, m_brush), Ok);
  int clipped_ink = ink(0, 60);
  EXPECT_EQ(ink(60, 200), 0);  // clipped to the layout rectangle
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  ASSERT_EQ(GdipSetStringFormatTrimming(format, StringTrimmingEllipsisCharacter), Ok);
  ASSERT_EQ(GdipDrawString(m_graphics, text, -1, m_font, &layout, format, m_brush), Ok);
  int trimmed_ink = ink(0, 60);
  EXPECT_GT(trimmed_ink, 10);
  EXPECT_LT(trimmed_ink, clipped_ink);
  // The last few columns of the layout hold the small dots, not a full letter.
  GpRectF box = measure(text, layout, format);
  EXPECT_LE(box.Width, 60.5f);
  // Wrapped text keeps its lines: without a height limit nothing is trimmed, with one the lines
  // that fit stay and the text is cut short.
  ASSERT_EQ(GdipSetStringFormatFlags(format, 0), Ok);
  INT fitted = 0, lines = 0;
  measure(u"one two three four five", GpRectF{0, 0, 60, 0}, format, &fitted, &lines);
  EXPECT_GE(lines, 3);
  EXPECT_EQ(fitted, 23);
  measure(u"one two three four five", GpRectF{0, 0, 60, 45}, format, &fitted, &lines);
  EXPECT_EQ(lines, 2);
  GdipDeleteStringFormat(format);
}

TEST_F(Text, AlignmentPlacesTheTextInItsRectangle) {
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
  GpRectF layout{0, 0, 200, 60};
  struct Case {
    StringAlignment align;
    StringAlignment line;
    int x0, x1;  // columns holding the ink
    bool top;
  } cases[] = {
      {StringAlignmentNear, StringAlignmentNear, 0, 40, true},
      {StringAlignmentCenter, StringAlignmentCenter, 80, 120, false},
      {StringAlignmentFar, StringAlignmentFar, 160, 200, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
    ASSERT_EQ(GdipSetStringFormatAlign(format, c.align), Ok);
    ASSERT_EQ(GdipSetStringFormatLineAlign(format, c.line), Ok);
    ASSERT_EQ(GdipDrawString(m_graphics, u"关闭", -1, m_font, &layout, format, m_brush), Ok);
    int inside = ink(c.x0, c.x1);
    EXPECT_GT(inside, 30) << c.align;
    EXPECT_EQ(ink(0, 200), inside) << c.align;
    GpRectF box = measure(u"关闭", layout, format);
    EXPECT_GE(box.X, c.x0 - 1.0f);
    EXPECT_LE(box.X + box.Width, c.x1 + 1.0f);
    if (c.top) EXPECT_LT(box.Y, 1.0f);
    else EXPECT_GT(box.Y, 15.0f);
  }
  GdipDeleteStringFormat(format);
}

TEST_F(Text, HotkeyPrefixIsHiddenAndDoubledAmpersandShows) {
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
  GpRectF none{0, 0, 0, 0};
  GpRectF plain = measure(u"File", none, format);
  ASSERT_EQ(GdipSetStringFormatHotkeyPrefix(format, HotkeyPrefixShow), Ok);
  EXPECT_NEAR(measure(u"&File", none, format).Width, plain.Width, 0.5);
  EXPECT_GT(measure(u"A&&B", none, format).Width, measure(u"AB", none, format).Width + 4);
  GdipDeleteStringFormat(format);
}

TEST_F(Text, CharacterRangesGiveTheBoxesOfTheirCharacters) {
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
  CharacterRange ranges[2] = {{0, 1}, {1, 1}};
  ASSERT_EQ(GdipSetStringFormatMeasurableCharacterRanges(format, 2, ranges), Ok);
  GpRegion* regions[2] = {};
  ASSERT_EQ(GdipCreateRegion(&regions[0]), Ok);
  ASSERT_EQ(GdipCreateRegion(&regions[1]), Ok);
  GpRectF layout{10, 5, 190, 50};
  ASSERT_EQ(GdipMeasureCharacterRanges(m_graphics, u"关闭", -1, m_font, &layout, format, 2, regions), Ok);
  GpRectF first, second;
  ASSERT_EQ(GdipGetRegionBounds(regions[0], m_graphics, &first), Ok);
  ASSERT_EQ(GdipGetRegionBounds(regions[1], m_graphics, &second), Ok);
  EXPECT_GT(first.X, 10.0f);
  EXPECT_NEAR(first.Width, 16, 2);
  EXPECT_NEAR(second.X, first.X + first.Width, 0.5);
  EXPECT_NEAR(second.Y, first.Y, 0.1);
  GdipDeleteRegion(regions[0]);
  GdipDeleteRegion(regions[1]);
  GdipDeleteStringFormat(format);
}

TEST_F(Text, DriverStringPutsEachCharacterAtItsPosition) {
  GpPointF positions[2] = {{10, 30}, {150, 30}};
  ASSERT_EQ(GdipDrawDriverString(m_graphics, u"关闭", 2, m_font, m_brush, positions, DriverStringOptionsCmapLookup, nullptr), Ok);
  EXPECT_GT(ink(10, 30), 15);
  EXPECT_GT(ink(150, 170), 15);
  EXPECT_EQ(ink(40, 140), 0);
  // Above the baseline, not below it.
  int above = 0, below = 0;
  for (int x = 10; x < 30; ++x) {
    for (int y = 10; y < 30; ++y) above += (pixel(x, y) >> 24) > 128;
    for (int y = 34; y < 60; ++y) below += (pixel(x, y) >> 24) > 128;
  }
  EXPECT_GT(above, below * 4);
}

}  // namespace
}  // namespace gdip::testing

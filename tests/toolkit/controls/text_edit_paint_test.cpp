// The text box's painting at chosen pixels: background, frame, the selection highlight and the
// selected characters' colour, text kept inside the text area, and the caret blinking on the
// virtual clock while the box has the focus.
#include "tests/toolkit/controls/text_edit_fixture.h"

namespace toolkit::testing {
namespace {

// The selection's default fill, 0xB26600 as a premultiplied opaque pixel.
constexpr std::uint32_t SELECTION_PIXEL = 0xFF0066B2;
constexpr std::uint32_t WHITE_PIXEL = 0xFFFFFFFF;

std::string twenty_paragraphs() {
  std::string text;
  for (int i = 1; i <= 20; ++i) text += (i > 1 ? "\r\n" : "") + ("line " + std::to_string(i));
  return text;
}

// Whether the dark box lies inside the rectangle.
bool inside(const win::RECT& box, const TextRect& r) {
  return box.left >= r.left && box.top >= r.top && box.right <= r.right && box.bottom <= r.bottom;
}

TEST_F(TextEditTest, TheBackgroundAndThePlainFrameTakeTheirColours) {
  struct Case {
    const char* what;
    bool border;
    std::int32_t alpha;
    std::uint32_t edge, middle;
  };
  // The fill is smoothed, so the outermost pixels are half covered; the frame's outer line is the
  // border colour (red) at alpha 200 there, its inner line the back colour.
  const Case cases[] = {
      {"framed", true, 255, 0xE4E42222, WHITE_PIXEL},
      {"no frame", false, 255, 0x84848484, WHITE_PIXEL},
      {"half-transparent background", false, 100, 0x34343434, 0x64646464},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditProbe edit;
    make(edit, 120, 40, {.background_alpha = c.alpha, .border = c.border, .border_colour = 0x0000FF});
    EXPECT_EQ(layer_pixel(edit, 20, 0), c.edge);
    EXPECT_EQ(layer_pixel(edit, 0, 20), c.edge);
    EXPECT_EQ(layer_pixel(edit, 1, 1), c.middle);
    EXPECT_EQ(layer_pixel(edit, 60, 20), c.middle);
    edit.destroy();
  }
}

TEST_F(TextEditTest, TextIsDrawnOnlyInsideTheTextArea) {
  // The toolkit's own face, so that glyphs are drawn.
  EditProbe edit;
  edit.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 120, .height = 80},
                       .text = twenty_paragraphs(),
                       .border = false,
                       .multi_line = true});
  const win::RECT top = ink(edit);
  ASSERT_GT(top.right - top.left, 10);
  EXPECT_TRUE(inside(top, edit.text_rect()));
  // Scrolled to the end: still only inside the area, and the lines shown are the last ones.
  edit.scroll_to_position(20, 1, 0);
  edit.paint(PAINT_FULL);
  const win::RECT end = ink(edit);
  ASSERT_GT(end.right - end.left, 10);
  EXPECT_TRUE(inside(end, edit.text_rect()));
  EXPECT_EQ(edit.last_visible().paragraph, 20);
  EXPECT_GT(edit.first_visible().paragraph, 10);
}

TEST_F(TextEditTest, SelectedCharactersTakeTheSelectedTextColourOverTheHighlight) {
  EditProbe edit;
  edit.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 120, .height = 30}, .text = "abc", .border = false});
  ASSERT_GT(ink(edit).right, 0);
  edit.select({1, 1, 1}, {1, 1, 3});
  edit.paint(PAINT_FULL);
  // No dark glyph is left: the characters are white on the selection's blue.
  EXPECT_EQ(ink(edit).right, 0);
  const TextRect r = edit.line_rect(1, 1);
  EXPECT_EQ(layer_pixel(edit, r.left + 1, r.top + 1), SELECTION_PIXEL);
  // A disabled box draws its selected characters the same way.
  edit.set_disabled(1);
  edit.paint(PAINT_FULL);
  EXPECT_EQ(ink(edit).right, 0);
}

TEST_F(TextEditTest, AGlowingFontKeepsItsColourOverTheSelection) {
  EditProbe edit;
  edit.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 120, .height = 30}, .text = "abc", .border = false});
  edit.set_font({.glow = true, .glow_colour = 0xFFFFFF, .glow_radius = 2});
  edit.select({1, 1, 1}, {1, 1, 3});
  edit.paint(PAINT_FULL);
  EXPECT_GT(ink(edit).right, 0);
}

TEST_F(TextEditTest, TheIconStandsAtTheLeftOfTheTextAreaNoTallerThanIt) {
  // A box without frame: text area from (4, 1) to 39 (38 high); a 60 x 60 green icon.
  EditProbe edit;
  make(edit, 120, 40, {.border = false});
  edit.set_background_image(solid_png(60, 60, 0xFF00FF00));
  EXPECT_EQ(edit.text_rect().left, 4 + 38 + 2);
  EXPECT_EQ(layer_pixel(edit, 1, 1), 0xFF00FF00);
  EXPECT_EQ(layer_pixel(edit, 38, 38), 0xFF00FF00);
  EXPECT_EQ(layer_pixel(edit, 39, 20), 0xC8C8C8C8u);
  EXPECT_EQ(layer_pixel(edit, 20, 39), 0xC8C8C8C8u);
}

TEST_F(TextEditTest, TheHighlightCoversTheSelectedPartOfEachVisibleLine) {
  // Paragraph 1 "abc" / "def", paragraph 2 empty, paragraph 3 "ghi" / "jk"; 10-pixel characters,
  // lines 20 high and 1 apart, the text area from (4, 1).
  EditProbe edit;
  make(edit, 42, 120,
       {.text = "abcdef\r\n\r\nghijk", .border = false, .multi_line = true, .scroll_bar = false});
  // From e (line 2 of paragraph 1) to h (line 1 of paragraph 3).
  edit.select({1, 2, 2}, {3, 1, 2});
  const std::vector<RectF> expected = {{14, 21, 20, 20}, {4, 41, 10, 20}, {4, 61, 20, 20}};
  EXPECT_EQ(edit.selection_rects(), expected);
  edit.paint(PAINT_FULL);
  EXPECT_EQ(layer_pixel(edit, 20, 30), SELECTION_PIXEL);
  EXPECT_EQ(layer_pixel(edit, 10, 30), 0xC8C8C8C8u);
  EXPECT_EQ(layer_pixel(edit, 8, 50), SELECTION_PIXEL);
  EXPECT_EQ(layer_pixel(edit, 20, 70), SELECTION_PIXEL);
  EXPECT_EQ(layer_pixel(edit, 30, 70), 0xC8C8C8C8u);

  // Within one line; and with a frame every rectangle is 2 pixels taller than its line.
  edit.select({3, 2, 1}, {3, 2, 1});
  EXPECT_EQ(edit.selection_rects(), (std::vector<RectF>{{4, 82, 10, 20}}));
  EditProbe framed;
  make(framed, 46, 120, {.text = "abcdef", .multi_line = true, .scroll_bar = false});
  framed.set_left(100);
  framed.select({1, 1, 1}, {1, 2, 1});
  EXPECT_EQ(framed.selection_rects(), (std::vector<RectF>{{6, 2, 30, 22}, {6, 23, 10, 22}}));
  // No selection, or one wholly outside the visible lines: nothing.
  framed.select({}, {});
  EXPECT_TRUE(framed.selection_rects().empty());
}

TEST_F(TextEditTest, TheCaretBlinksWhileTheBoxHasTheFocus) {
  EditProbe edit;
  EditProbe other;
  make(edit, 120, 40, {.text = "abc"});
  make(other, 120, 40);
  other.set_top(60);
  edit.set_focus();
  edit.put_caret({1, 1, 3});
  edit.set_caret(1, 1, 3);
  edit.show_caret();
  const int x = static_cast<int>(edit.caret_point().X);
  const int y = static_cast<int>(edit.caret_point().Y) + 4;
  const std::uint32_t background = layer_pixel(edit, x, 2 + 3);
  const std::uint32_t caret = 0xFF808080;

  EXPECT_EQ(layer_pixel(edit, x, y), caret);
  wait(CARET_BLINK_MS);
  EXPECT_FALSE(edit.caret_shown());
  EXPECT_EQ(layer_pixel(edit, x, y), background);
  wait(CARET_BLINK_MS);
  EXPECT_TRUE(edit.caret_shown());
  EXPECT_EQ(layer_pixel(edit, x, y), caret);

  // The focus gone, the next tick hides the caret and the blink stops.
  other.set_focus();
  wait(CARET_BLINK_MS);
  EXPECT_FALSE(edit.caret_shown());
  EXPECT_EQ(layer_pixel(edit, x, y), background);
  wait(3 * CARET_BLINK_MS);
  EXPECT_FALSE(edit.caret_shown());
}

TEST_F(TextEditTest, ShowingTheCaretWithoutTheFocusHidesIt) {
  EditProbe edit;
  make(edit, 120, 40, {.text = "abc"});
  edit.show_caret();
  EXPECT_FALSE(edit.caret_shown());
  wait(2 * CARET_BLINK_MS);
  EXPECT_FALSE(edit.caret_shown());
}

}  // namespace
}  // namespace toolkit::testing

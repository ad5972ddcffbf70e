// The text edit's document on its own, with no window: inserting and deleting across paragraphs,
// indices, positions and points, finding, and measuring with its cache.
#include "toolkit/controls/text_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit::testing {
namespace {

// A face no font answers to: the document sizes it instead of measuring (a double-byte character
// as wide as the font is high, any other half as wide), so that every width is known.
constexpr const char* SIZED = "Sized Test Face";

// The font handed to the document, counting how often the document asks for it.
class CountedFont : public TextFontSource {
 public:
  explicit CountedFont(FontSpec font_spec) : m_spec(std::move(font_spec)) {}
  FontSpec measuring_font() override {
    ++asked;
    return m_spec;
  }
  int asked = 0;

 private:
  FontSpec m_spec;
};

// The rectangle the documents are laid out in: 100 pixels wide, ten ASCII characters at 20 pixels.
constexpr TextRect AREA{.left = 4, .top = 2, .right = 104, .bottom = 202};
constexpr std::int32_t LINE_SPACING = 1;
constexpr std::int32_t PARAGRAPH_SPACING = 4;

// A document in the sized face at 20 pixels (ASCII 10 wide, double-byte 20) holding a text
// (a paragraph per CR LF when multi-line), wrapped and placed in AREA.
struct Sized {
  explicit Sized(std::string_view text, bool multi_line = true) {
    doc.set_multi_line(multi_line);
    doc.set_font_size(20);
    doc.set_line_spacing(LINE_SPACING);
    doc.set_paragraph_spacing(PARAGRAPH_SPACING);
    doc.replace(TextDocument::to_wide(text), font);
    doc.wrap(0, AREA);
    doc.place_tops(std::nullopt, AREA);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const TextParagraph& p : doc.paragraphs()) out.push_back(TextDocument::narrow(p.text));
    return out;
  }

  CountedFont font{{.face = SIZED, .size = 20}};
  TextDocument doc;
};

// Every paragraph's widths are its characters' sized widths, its lines end where the area is full,
// and the paragraphs stack from the area's top with their spacing.
void expect_laid_out(const TextDocument& doc) {
  std::int32_t top = AREA.top;
  for (const TextParagraph& p : doc.paragraphs()) {
    ASSERT_EQ(p.char_widths.size(), p.text.size());
    for (std::size_t i = 0; i < p.text.size(); ++i) {
      EXPECT_EQ(p.char_widths[i], (p.text[i] & 0xFF00) != 0 ? 20.0F : 10.0F) << "character " << i + 1;
    }
    EXPECT_EQ(p.top, top);
    std::int32_t y = top;
    std::int32_t next_first = p.text.empty() ? 0 : 1;
    for (const TextLine& line : p.lines) {
      EXPECT_EQ(line.y, y);
      EXPECT_EQ(line.first, next_first);
      EXPECT_LE(TextDocument::run_width(p, std::max(line.first, 1), line.count), AREA.width());
      next_first = line.last + 1;
      y += line.height + LINE_SPACING;
    }
    EXPECT_EQ(next_first - 1, p.char_count());
    top += p.height + PARAGRAPH_SPACING;
  }
}

struct InsertCase {
  const char* text;
  TextIndex at;
  const char* inserted;
  std::vector<std::string> after;
  TextIndex end;
};

TEST(TextDocument, InsertingCutsAndJoinsParagraphsAtEveryLineBreak) {
  const std::vector<InsertCase> cases = {
      {"abc\r\ndef", {1, 1}, "X\r\nY\r\nZ", {"aX", "Y", "Zbc", "def"}, {3, 1}},
      {"abc", {1, 3}, "\r\n", {"abc", ""}, {2, 0}},
      {"abc", {1, 0}, "\r\nxyz", {"", "xyzabc"}, {2, 3}},
      {"abc\r\ndef", {2, 3}, "", {"abc", "def"}, {2, 3}},
      {"ab", {1, 1}, "中文", {"a中文b"}, {1, 3}},
      {"abcdefghij", {1, 5}, "klmnopqrstu\r\nv", {"abcdeklmnopqrstu", "vfghij"}, {2, 1}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.inserted);
    Sized s(c.text);
    EXPECT_EQ(s.doc.insert(c.at, TextDocument::to_wide(c.inserted), AREA, s.font), c.end);
    EXPECT_EQ(s.texts(), c.after);
    expect_laid_out(s.doc);
  }
}

TEST(TextDocument, ASingleLineDocumentKeepsItsLineBreakCharactersOnOneLine) {
  Sized s("ab", false);
  EXPECT_EQ(s.doc.insert({1, 1}, u"x\ry\nz", AREA, s.font), (TextIndex{1, 6}));
  ASSERT_EQ(s.doc.paragraph_count(), 1);
  EXPECT_EQ(s.doc.paragraph(1).text, u"ax\ry\nzb");
  EXPECT_EQ(s.doc.paragraph(1).lines,
            (std::vector<TextLine>{{.y = s.doc.paragraph(1).top, .height = 20, .first = 1, .last = 7, .count = 7}}));
  // Its one line is centred in the area's height.
  EXPECT_EQ(s.doc.paragraph(1).top, AREA.top + (AREA.height() - 20) / 2);
}

struct RemoveCase {
  TextPosition start;
  TextPosition end;
  std::vector<std::string> after;
  TextRemoval removal;
};

TEST(TextDocument, RemovingBetweenTwoPositionsJoinsTheEndsAcrossParagraphs) {
  // Starts name their first character by column + 1 (0 at a line's start); ends their last by its
  // index within the line.
  const std::vector<RemoveCase> cases = {
      {{1, 1, 2}, {3, 1, 2}, {"akl"}, {1, 2, 2, false}},
      {{2, 1, 0}, {2, 1, 3}, {"abcd", "h", "ijkl"}, {2, 1, 3, true}},
      {{1, 1, 0}, {2, 1, 4}, {"", "ijkl"}, {1, 1, 4, false}},
      {{1, 1, 4}, {2, 1, 0}, {"abcefgh", "ijkl"}, {1, 4, 0, false}},
      // An end before the start is taken as the start: its one character goes.
      {{2, 1, 2}, {1, 0, 0}, {"abcd", "egh", "ijkl"}, {2, 2, 2, true}},
      // An end before the start on the same line takes nothing.
      {{2, 1, 3}, {2, 1, 1}, {"abcd", "efgh", "ijkl"}, {2, 3, 1, true}},
  };
  for (const RemoveCase& c : cases) {
    Sized s("abcd\r\nefgh\r\nijkl");
    const std::optional<TextRemoval> removal = s.doc.remove(c.start, c.end, AREA);
    ASSERT_TRUE(removal.has_value());
    EXPECT_EQ(removal->paragraph, c.removal.paragraph);
    EXPECT_EQ(removal->first, c.removal.first);
    EXPECT_EQ(removal->last, c.removal.last);
    EXPECT_EQ(removal->within_paragraph, c.removal.within_paragraph);
    EXPECT_EQ(s.texts(), c.after);
    expect_laid_out(s.doc);
  }
  Sized s("abcd");
  EXPECT_FALSE(s.doc.remove({2, 1, 0}, {2, 1, 1}, AREA).has_value());
  EXPECT_FALSE(s.doc.remove({1, 0, 0}, {1, 1, 1}, AREA).has_value());
  EXPECT_EQ(s.texts(), (std::vector<std::string>{"abcd"}));
}

TEST(TextDocument, DeletingParagraphsJoinsTheLastIntoThePreviousAndKeepsOne) {
  Sized s("ab\r\ncd\r\nef\r\ngh");
  s.doc.delete_paragraphs(2, 3, true, true, AREA);
  EXPECT_EQ(s.texts(), (std::vector<std::string>{"abef", "gh"}));
  expect_laid_out(s.doc);
  s.doc.delete_paragraphs(1, 9, true, false, AREA);
  EXPECT_EQ(s.texts(), (std::vector<std::string>{""}));
  expect_laid_out(s.doc);
}

TEST(TextDocument, IndicesAndPositionsConvertBothWaysOnWrappedLines) {
  // 23 characters wrap after every ten.
  Sized s("abcdefghijklmnopqrstuvw");
  const TextParagraph& p = s.doc.paragraph(1);
  ASSERT_EQ(p.line_count(), 3);
  EXPECT_EQ(p.line(2).first, 11);
  EXPECT_EQ(p.line(3).last, 23);
  EXPECT_EQ(p.line(3).y, AREA.top + 2 * (20 + LINE_SPACING));
  for (std::int32_t index = 1; index <= 23; ++index) {
    std::int32_t line = 0;
    std::int32_t column = 0;
    ASSERT_TRUE(s.doc.index_to_position(1, index, line, column)) << index;
    EXPECT_EQ(line, (index - 1) / 10 + 1) << index;
    EXPECT_EQ(column, (index - 1) % 10 + 1) << index;
    EXPECT_EQ(s.doc.position_to_index(1, line, column), index);
  }
  std::int32_t line = 9;
  std::int32_t column = 9;
  EXPECT_FALSE(s.doc.index_to_position(1, 0, line, column));
  EXPECT_EQ((std::pair{line, column}), (std::pair{1, 0}));
  EXPECT_TRUE(s.doc.index_to_position(1, 99, line, column));
  EXPECT_EQ((std::pair{line, column}), (std::pair{3, 3}));
  EXPECT_FALSE(s.doc.index_to_position(2, 1, line, column));
  EXPECT_EQ((std::pair{line, column}), (std::pair{3, 3}));
  EXPECT_EQ(s.doc.position_to_index(1, 2, 0), 10);
  EXPECT_EQ(s.doc.position_to_index(1, 3, 9), 23);
  EXPECT_EQ(s.doc.position_to_index(1, 4, 0), -1);
  EXPECT_EQ(s.doc.position_to_index(2, 1, 0), -1);

  // A selection start names the character after an index: at a line's end it is the next line's
  // first (column 0), at a paragraph's end the next paragraph's.
  Sized two("abcdefghijklmnopqrstuvw\r\nxy");
  EXPECT_EQ(two.doc.selection_start_at({1, 10}), (TextPosition{1, 2, 0}));
  EXPECT_EQ(two.doc.selection_start_at({1, 12}), (TextPosition{1, 2, 3}));
  EXPECT_EQ(two.doc.selection_start_at({1, 23}), (TextPosition{2, 1, 0}));
  for (const TextIndex before : {TextIndex{1, 0}, TextIndex{1, 10}, TextIndex{1, 12}, TextIndex{2, 1}}) {
    EXPECT_EQ(two.doc.selection_first_char(two.doc.selection_start_at(before)),
              (TextIndex{before.paragraph, before.index + 1}));
  }
}

TEST(TextDocument, PointsOnALineFollowTheKeptWidthsTruncatedOnce) {
  Sized s("ab中d");
  constexpr std::int32_t LEFT = 4;
  // Right edges at 14, 24, 44 and 54.
  std::int32_t width = 0;
  EXPECT_EQ(s.doc.char_x(1, 1, 3, 1, LEFT, &width), 44);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(s.doc.char_x(1, 1, 3, 0, LEFT), 24);
  EXPECT_EQ(s.doc.char_x(1, 1, 5, 1, LEFT), 0);
  EXPECT_EQ(s.doc.char_x(1, 2, 1, 1, LEFT), 0);
  const std::vector<std::pair<std::int32_t, std::int32_t>> columns = {
      {0, 0}, {14, 1}, {24, 2}, {34, 2}, {35, 3}, {44, 3}, {49, 3}, {50, 4}, {200, 4}};
  for (const auto& [x, column] : columns) EXPECT_EQ(s.doc.column_at(1, 1, LEFT, x), column) << "x " << x;

  // A line scrolled left of 0: the sum of the widths is truncated once, after adding the left.
  s.doc.paragraph(1).char_widths = {2.5F, 2.5F, 2.5F, 2.5F};
  EXPECT_EQ(s.doc.char_x(1, 1, 1, 1, -5), -2);
  EXPECT_EQ(s.doc.char_x(1, 1, 3, 1, -5), 2);
  EXPECT_EQ(s.doc.column_at(1, 1, -5, -2), 1);
}

struct FindCase {
  const char* needle;
  std::int32_t from;
  std::int32_t match_at;
  std::optional<TextSelection> found;
};

TEST(TextDocument, FindingAnswersTheMatchAsASelectionOfTheDocument) {
  Sized s("abc\r\nde中f\r\ngh");
  const std::string text = s.doc.paragraphs_text();
  // Bytes: "abc" 1-3, CR LF 4-5, "de" 6-7, 中 8-9, "f" 10, CR LF 11-12, "gh" 13-14.
  const std::vector<FindCase> cases = {
      {"de", 1, 0, TextSelection{{2, 1, 0}, {2, 1, 2}}},
      {"c\r\nd", 1, 0, TextSelection{{1, 1, 3}, {2, 1, 1}}},
      {"f", 1, 0, TextSelection{{2, 1, 4}, {2, 1, 4}}},
      {"中f\r\ng", 1, 0, TextSelection{{2, 1, 3}, {3, 1, 1}}},
      {"c", 4, 0, std::nullopt},
      {"gh", 1, 13, TextSelection{{3, 1, 0}, {3, 1, 2}}},
      {"zz", 1, 0, std::nullopt},
      {"", 1, 0, std::nullopt},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(s.doc.find(c.needle, c.from, text, c.match_at), c.found) << c.needle;
  }
  // A match in a longer text that lies past the document's paragraphs is none of its own.
  EXPECT_EQ(s.doc.find("w", 1, "x\r\ny\r\nz\r\nw", 0), std::nullopt);
  // The selection found reads back as the needle.
  const std::optional<TextSelection> found = s.doc.find("c\r\nde中", 1, text, 0);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(s.doc.text_between(found->start, found->end), "c\r\nde中");
}

TEST(TextDocument, TheFontIsAskedForOnlyWhenACharacterIsMeasured) {
  Sized s("abc\r\ndef");
  s.font.asked = 0;
  s.doc.insert({1, 1}, u"", AREA, s.font);
  s.doc.delete_chars(1, 1, 2, true, AREA);
  s.doc.remove({1, 1, 0}, {2, 1, 1}, AREA);
  s.doc.delete_paragraphs(1, std::nullopt, true, false, AREA);
  s.doc.insert_paragraph({}, 1, AREA, s.font);
  s.doc.clear(AREA);
  EXPECT_EQ(s.font.asked, 0);
  s.doc.insert({1, 0}, u"x\r\n\r\ny", AREA, s.font);
  EXPECT_GE(s.font.asked, 1);
  expect_laid_out(s.doc);
}

// Measuring in the toolkit's own face, which is measured for real.
class TextDocumentMeasuring : public ::testing::Test {
 protected:
  TextDocumentMeasuring() {
    win::use_virtual_clock();
    display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    static const int started = ui_startup();
    (void)started;
  }

  // Widths of "WiW" measured in the default face at `size`.
  static std::vector<float> widths_at(TextDocument& doc, std::int32_t size) {
    CountedFont font({.face = default_face(), .size = size});
    doc.set_font_size(static_cast<float>(size));
    doc.replace(u"WiW", font);
    return doc.paragraph(1).char_widths;
  }
};

TEST_F(TextDocumentMeasuring, EachCharacterKeepsTheWidthMeasuredForItsFont) {
  TextDocument doc;
  const std::vector<float> small = widths_at(doc, 20);
  const FontSpec font{.face = default_face(), .size = 20};
  ASSERT_GT(small[0], 0);
  EXPECT_EQ(small[0], TextDocument::measure_text(u"W", font));
  EXPECT_EQ(small[1], TextDocument::measure_text(u"i", font));
  EXPECT_EQ(small[2], small[0]);
  EXPECT_LT(small[1], small[0]);

  // Another size starts the cache again rather than answering the widths it kept.
  const std::vector<float> large = widths_at(doc, 40);
  EXPECT_GT(large[0], small[0] * 1.5F);
  EXPECT_EQ(large[0], TextDocument::measure_text(u"W", {.face = default_face(), .size = 40}));
  // And back: the smaller widths again.
  EXPECT_EQ(widths_at(doc, 20), small);

  // A copy measures afresh and agrees.
  TextDocument copy = doc;
  EXPECT_EQ(widths_at(copy, 20), small);
}

}  // namespace
}  // namespace toolkit::testing

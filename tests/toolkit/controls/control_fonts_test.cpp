// A control's fonts on a real window: the setters' defaults and notices, and the font a control
// draws with, taken from its own record, the theme store's pending fonts (in their order), its
// members, the window's font or the toolkit's default.
#include <string>

#include "tests/toolkit/controls/control_fixture.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/ini_store.h"

namespace toolkit::testing {
namespace {

class ControlFontsTest : public ControlTest {
 protected:
  void SetUp() override {
    theme_store().clear();
    m_hwnd = make_window(200, 120, 0x000000, 0);
    ASSERT_EQ(a.create_control(m_hwnd, {.place = {.width = 40, .height = 20}, .type = CT_LABEL}), 1);
    ASSERT_EQ(b.create_control(m_hwnd, {.place = {.top = 30, .width = 40, .height = 20}, .type = CT_BUTTON}), 2);
    a.forget();
  }
  void TearDown() override { theme_store().clear(); }

  // Writes one pending font key of a section ("待补字体" + window, 0 for every window).
  static void theme(win::HWND window, std::int32_t type, const char* key, const std::string& value) {
    theme_store().write_text(pending_font_section(window), pending_font_prefix(type) + key, value);
  }
  int applied_notices() const { return static_cast<int>(a.received(MSG_FONT_APPLIED).size()); }
};

TEST_F(ControlFontsTest, SetFontFillsTheDefaultsAndTellsTheControl) {
  a.set_font({.face = "宋体", .colour = 0x0000FF, .size = 20, .style = 1, .glow = true, .glow_colour = 0x00FF00,
              .glow_radius = 5});
  const FontSpec given{"宋体", 20, 1, 0x0000FF, true, 0x00FF00, 5};
  EXPECT_EQ(a.font(), given);
  EXPECT_EQ(a.record()->font, given);
  EXPECT_EQ(applied_notices(), 1);

  // Only a size of 0: the default face and the default font's size, the rest kept.
  a.set_font({.size = 0});
  EXPECT_EQ(a.font(), (FontSpec{default_face(), default_font().size, 1, 0x0000FF, true, 0x00FF00, 5}));
  EXPECT_EQ(a.record()->font, a.font());
  EXPECT_EQ(applied_notices(), 2);
  // Nothing given: the face goes back to the default, and nobody is told.
  a.set_font({.face = "宋体"});
  a.set_font();
  EXPECT_EQ(a.font().face, default_face());
  EXPECT_EQ(applied_notices(), 3);
}

TEST_F(ControlFontsTest, ResetFontTakesTheDefaultFaceAndAGlowRadiusOfTwo) {
  a.set_font({.face = "宋体", .colour = 0x123456, .size = 18, .style = 2, .glow = true, .glow_colour = 7,
              .glow_radius = 9});
  a.forget();
  a.reset_font();
  EXPECT_EQ(a.font(), (FontSpec{default_face(), 18, 2, 0x123456, true, 7, 2}));
  EXPECT_EQ(a.record()->font, a.font());
  EXPECT_EQ(applied_notices(), 0);
  // A face given is ignored but still counts as given.
  a.reset_font({.face = "宋体", .glow_radius = 6});
  EXPECT_EQ(a.font().face, default_face());
  EXPECT_EQ(a.font().glow_radius, 6);
  EXPECT_EQ(applied_notices(), 1);
}

// Where a label's pending font comes from when several sections hold one.
TEST_F(ControlFontsTest, ThePendingFontsAreLookedUpInTheirOrder) {
  struct Entry {
    win::HWND window;  // 0: the section for every window
    std::int32_t type;
    const char* face;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    const char* expected_face;  // null: no pending font (the default font)
  };
  const win::HWND other_window = m_hwnd + 1000;
  const std::vector<Case> cases{
      {"the window's entry for the type wins",
       {{0, CT_LABEL, "F0"}, {m_hwnd, 0, "W0"}, {m_hwnd, CT_LABEL, "WT"}},
       "WT"},
      {"the window's entry for every type wins over every window's for the type",
       {{0, CT_LABEL, "F0"}, {m_hwnd, 0, "W0"}},
       "W0"},
      {"every window's entry for the type", {{0, CT_LABEL, "F0"}, {m_hwnd, CT_BUTTON, "WB"}}, "F0"},
      {"an entry with an empty face counts as none", {{m_hwnd, CT_LABEL, ""}, {0, CT_LABEL, "F0"}}, "F0"},
      {"another window's entries and other types do not count",
       {{other_window, CT_LABEL, "X"}, {0, CT_BUTTON, "B"}, {0, 0, "Z"}},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainControl label;
    ASSERT_GT(label.create_control(m_hwnd, {.type = CT_LABEL}), 0);
    theme_store().clear();
    for (const Entry& e : c.entries) theme(e.window, e.type, FONT_KEY_FACE, e.face);
    const FontSpec drawn = label.resolve_theme_font();
    if (c.expected_face == nullptr) {
      EXPECT_EQ(drawn, default_font());
      EXPECT_EQ(label.record()->font, FontSpec{});
    } else {
      EXPECT_EQ(drawn.face, c.expected_face);
      // The theme's font becomes the control's own, in its record and its members.
      EXPECT_EQ(label.record()->font, drawn);
      EXPECT_EQ(label.font(), drawn);
      EXPECT_TRUE(label.got(MSG_FONT_APPLIED));
    }
  }
}

TEST_F(ControlFontsTest, ThemeValuesAreReadWithTheirDefaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> keys;  // besides the face
    FontSpec expected;
  };
  const std::vector<Case> cases{
      {"missing keys", {}, {"F", 14, 0, 0, false, 0, 4}},
      {"every key",
       {{FONT_KEY_SIZE, "16"}, {FONT_KEY_COLOUR, "255"}, {FONT_KEY_STYLE, "3"}, {FONT_KEY_GLOW, "真"},
        {FONT_KEY_GLOW_COLOUR, "65280"}, {FONT_KEY_GLOW_RADIUS, "3.9"}},
       {"F", 16, 3, 255, true, 65280, 3}},
      {"a size of 0 and a glow of 1", {{FONT_KEY_SIZE, "0"}, {FONT_KEY_GLOW, "1"}}, {"F", 12, 0, 0, true, 0, 4}},
      {"false glow words and texts that are no numbers",
       {{FONT_KEY_GLOW, "假"}, {FONT_KEY_SIZE, "big"}, {FONT_KEY_GLOW_RADIUS, "wide"}, {FONT_KEY_COLOUR, ""}},
       {"F", 14, 0, 0, false, 0, 4}},
      {"another glow word", {{FONT_KEY_GLOW, "true"}}, {"F", 14, 0, 0, false, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainControl label;
    ASSERT_GT(label.create_control(m_hwnd, {.type = CT_LABEL}), 0);
    theme_store().clear();
    theme(0, CT_LABEL, FONT_KEY_FACE, "F");
    for (const auto& [key, value] : c.keys) theme(0, CT_LABEL, key, value);
    EXPECT_EQ(label.resolve_theme_font(), c.expected);
  }
}

TEST_F(ControlFontsTest, ATakenThemeFontStaysWhenTheStoreChanges) {
  theme(m_hwnd, CT_LABEL, FONT_KEY_FACE, "First");
  EXPECT_EQ(a.resolve_theme_font().face, "First");
  theme(m_hwnd, CT_LABEL, FONT_KEY_FACE, "Second");
  theme(m_hwnd, CT_LABEL, FONT_KEY_SIZE, "30");
  EXPECT_EQ(a.resolve_theme_font().face, "First");
  EXPECT_EQ(a.resolve_theme_font().size, 14);
  // A control given a font of its own never takes a pending one.
  b.set_font({.face = "Own", .size = 11});
  theme(m_hwnd, CT_BUTTON, FONT_KEY_FACE, "Pending");
  EXPECT_EQ(b.resolve_theme_font().face, "Own");
}

TEST_F(ControlFontsTest, WithoutThemeTheMembersTheWindowFontOrTheDefaultAreUsed) {
  // Nothing anywhere: a copy of the toolkit's default font.
  EXPECT_EQ(a.resolve_theme_font(), default_font());
  // A window font without face and size counts as none.
  window_record().font = FontSpec{"", 0, 1, 0x112233, false, 0, 0};
  EXPECT_EQ(a.resolve_theme_font(), default_font());
  // The window's font, with an empty face completed (also in the window's record).
  window_record().font = FontSpec{"", 15, 1, 0x112233, false, 0, 0};
  const FontSpec from_window = a.resolve_theme_font();
  EXPECT_EQ(from_window, (FontSpec{default_face(), 15, 1, 0x112233, false, 0, 0}));
  EXPECT_EQ(window_record().font, from_window);
  window_record().font = FontSpec{"宋体", -3, 0, 0, false, 0, 0};
  EXPECT_EQ(a.resolve_theme_font().size, 12);
  // A record font with a size of 0 (given through the window-wide setter) is completed likewise.
  a.record()->font = FontSpec{"宋体", 0, 0, 5, false, 0, 0};
  EXPECT_EQ(a.resolve_theme_font(), (FontSpec{"宋体", 12, 0, 5, false, 0, 0}));
  // A font given to the control with a face and a size wins over the window's font.
  a.set_font({.face = "Own", .size = 13});
  window_record().font.face = "Other";
  EXPECT_EQ(a.resolve_theme_font().face, "Own");
}

TEST_F(ControlFontsTest, AControlOffAWindowDrawsWithItsMembersCompleted) {
  PlainControl loose;
  EXPECT_EQ(loose.resolve_theme_font(), (FontSpec{default_face(), 12, 0, 0, false, 0, 0}));
  loose.set_font({.colour = 0x0000FF, .size = 0, .glow_radius = 3});
  EXPECT_EQ(loose.resolve_theme_font(), (FontSpec{default_face(), default_font().size, 0, 0x0000FF, false, 0, 3}));
}

// A font given before creation (as the switch's create does) is drawn with once the control is
// created, but counts as no font given: a pending theme font for the type still wins, and a font
// given afterwards goes to the record.
TEST_F(ControlFontsTest, AFontGivenBeforeCreationIsDrawnWithUntilTheRecordHasOne) {
  PlainControl early;
  early.set_font({.face = "Early", .size = 15});
  ASSERT_GT(early.create_control(m_hwnd, {.type = CT_LABEL}), 0);
  EXPECT_EQ(early.record()->font, FontSpec{});
  EXPECT_EQ(early.resolve_theme_font().face, "Early");
  EXPECT_EQ(early.font().face, "Early");

  theme(0, CT_LABEL, FONT_KEY_FACE, "Theme");
  EXPECT_EQ(early.resolve_theme_font().face, "Theme");
  EXPECT_EQ(early.font().face, "Theme");

  early.set_font({.face = "Later", .size = 16});
  EXPECT_EQ(early.record()->font.face, "Later");
  EXPECT_EQ(early.resolve_theme_font(), early.record()->font);
}

TEST(ThemeBoolIsTrue, OnlyTheTwoTruthWordsAreTrue) {
  for (const char* word : {"真", "1"}) EXPECT_TRUE(theme_bool_is_true(word)) << word;
  for (const char* word : {"假", "0", "", "true", "1 ", " 1", "真真", "是"}) EXPECT_FALSE(theme_bool_is_true(word)) << word;
}

}  // namespace
}  // namespace toolkit::testing

/*
 * Checks how set_font routes a FontSpec and what create_font builds from one. With a managed
 * window, type 0 sets the window and its controls, while another type sets just the controls of
 * that type. Window 0 sends the font to the pending section 待补字体0 or, with type 0, to the default
 * font. These routes share theme_store(), default_face() and default_font(), which outlive a test,
 * so the fixture sets them before each one and resets them after. Tests attach controls, call
 * forget(), then set_font, and count the messages received.
 */
#include "toolkit/core/fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "test_objects.h"
#include "toolkit/base/last_gdip_status.h"

namespace toolkit {
namespace {

using testing::ManagedWindow;
using testing::TestControl;

// The seven keys of a pending font and what each holds for `font`.
std::vector<std::pair<std::string, std::string>> pending_keys(std::int32_t type, const FontSpec& font) {
  // The prefix carries the type number, so one section can hold fonts for several types without
  // their keys meeting: type 16 gives 组件16字体大小.
  const std::string p = "组件" + std::to_string(type);
  return {{p + "字体名称", font.face},
          {p + "字体大小", std::to_string(font.size)},
          {p + "字体颜色", std::to_string(font.colour)},
          {p + "字体风格", std::to_string(font.style)},
          {p + "字体发光", font.glow ? "真" : "假"},
          {p + "字体发光色", std::to_string(font.glow_colour)},
          {p + "字体发光半径", std::to_string(font.glow_radius)}};
}

// The default size of 12 differs from the 14 that set_font puts in place of a size of 0, so a test
// can tell a corrected size from one copied out of default_font().
class FontsTest : public testing::FreshWindowTable {
 protected:
  FontsTest() {
    theme_store() = IniStore{};
    default_face() = "黑体";
    default_font() = FontSpec{"黑体", 12, 0, 0, false, 0xFFFFFF, 4};
  }
  ~FontsTest() override {
    theme_store() = IniStore{};
    default_face().clear();
    default_font() = FontSpec{};
  }

  void expect_pending(const std::string& section, std::int32_t type, const FontSpec& font) {
    for (const auto& [key, value] : pending_keys(type, font)) {
      EXPECT_EQ(theme_store().read_text(section, key, "<none>"), value) << section << " " << key;
    }
  }
};

TEST_F(FontsTest, MakeFontSpecTakesItsValuesInItsOwnOrder) {
  // The arguments run face, colour, glow colour, size, style, glow, radius, while the fields run
  // face, size, style, colour, glow, glow colour, radius. Distinct values here would expose a
  // swap.
  FontSpec f = make_font_spec("宋体", 0x0000FF, 0xFFFFFF, 16, 1, true, 3);
  EXPECT_EQ(f, (FontSpec{"宋体", 16, 1, 0x0000FF, true, 0xFFFFFF, 3}));
  EXPECT_EQ(make_font_spec("x"), (FontSpec{"x", 0, 0, 0, false, 0, 0}));
}

TEST_F(FontsTest, WindowFontGoesToTheWindowAndEveryControlWithTheDefaultFace) {
  ManagedWindow window;
  TestControl label, button;
  const std::int32_t label_index = label.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  const std::int32_t button_index = button.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 16);
  // Drops what attaching sent, so that the single message counted below can come from set_font
  // alone.
  label.forget();
  button.forget();

  // Both the face and the zero size are replaced: Arial gives way to default_face() and 0 becomes
  // 14.
  FontSpec font{"Arial", 0, 1, 0x123456, true, 0x00FF00, 2};
  EXPECT_EQ(set_font(window.hwnd(), 0, font), 1);
  // The caller's record is corrected in place.
  EXPECT_EQ(font.face, "黑体");
  EXPECT_EQ(font.size, 14);
  EXPECT_EQ(window.record()->font, font);
  EXPECT_EQ(window.record()->control(label_index)->font, font);
  EXPECT_EQ(window.record()->control(button_index)->font, font);
  for (TestControl* c : {&label, &button}) {
    ASSERT_EQ(c->received().size(), 1u);
    EXPECT_EQ(c->received()[0].message, MSG_FONT_CHANGED);
    EXPECT_EQ(c->received()[0].window, window.hwnd());
  }
  // Besides reaching the live controls, the font is stored as type 0 in a section named after the
  // window's handle.
  expect_pending("待补字体" + std::to_string(window.hwnd()), 0, font);
}

TEST_F(FontsTest, ControlTypeFontReachesOnlyThatType) {
  ManagedWindow window;
  TestControl label1, check, label2;
  const std::int32_t l1 = label1.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  const std::int32_t ck = check.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 4);
  const std::int32_t l2 = label2.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  // A window font unlike the one passed below shows up any overwrite by a call meant for one
  // control type.
  window.record()->font = FontSpec{"宋体", 9};
  label1.forget();
  check.forget();
  label2.forget();

  FontSpec font{"", 16, 1};
  EXPECT_EQ(set_font(window.hwnd(), 1, font), 1);
  EXPECT_EQ(window.record()->control(l1)->font, font);
  EXPECT_EQ(window.record()->control(l2)->font, font);
  EXPECT_EQ(window.record()->control(ck)->font, FontSpec{});
  EXPECT_EQ(window.record()->font, (FontSpec{"宋体", 9}));
  EXPECT_EQ(label1.received().size(), 1u);
  EXPECT_EQ(label2.received().size(), 1u);
  EXPECT_TRUE(check.received().empty());

  // A bold 16-pixel font for the check boxes lands as seven keys of type 4.
  FontSpec bold{"", 16, 1};
  set_font(window.hwnd(), 4, bold);
  const std::string section = "待补字体" + std::to_string(window.hwnd());
  EXPECT_EQ(theme_store().read_text(section, "组件4字体风格"), "1");
  EXPECT_EQ(theme_store().read_text(section, "组件4字体大小"), "16");
  EXPECT_EQ(theme_store().read_text(section, "组件4字体名称"), "黑体");
}

TEST_F(FontsTest, FontsForWindowsToComeGoToSectionZero) {
  FontSpec font{"", 20, 2, 0, true, 0xABCDEF, 5};
  EXPECT_EQ(set_font(0, 16, font), 1);
  expect_pending("待补字体0", 16, font);
  EXPECT_EQ(theme_store().read_text("待补字体0", "组件16字体发光"), "真");
  EXPECT_EQ(theme_store().read_text("待补字体0", "组件0字体名称", "<none>"), "<none>");
  EXPECT_EQ(default_font().size, 12);  // the default font is not touched

  // A later font for the same type replaces the entries.
  FontSpec plain{"", 11};
  set_font(0, 16, plain);
  EXPECT_EQ(theme_store().read_text("待补字体0", "组件16字体大小"), "11");
  // Glow is written as 假 rather than left out; otherwise the 真 of the earlier font would survive
  // in the section.
  EXPECT_EQ(theme_store().read_text("待补字体0", "组件16字体发光"), "假");
}

TEST_F(FontsTest, UnmanagedWindowIsRefusedAndWritesNothing) {
  FontSpec font{"x", 0};
  // The refusal comes with the record already changed, so a caller can't take an unchanged font as
  // the sign of failure.
  EXPECT_EQ(set_font(0xFFFF, 0, font), 0);
  EXPECT_EQ(font.face, "黑体");  // corrected all the same
  EXPECT_EQ(font.size, 14);
  EXPECT_EQ(theme_store().has_sections(), 0);
}

TEST_F(FontsTest, DefaultFontNeedsAFaceAndAPositiveSize) {
  FontSpec font{"whatever", 18, 1};
  // Window 0 with type 0 replaces the default font itself and leaves no pending section behind.
  EXPECT_EQ(set_font(0, 0, font), 1);
  EXPECT_EQ(default_font(), (FontSpec{"黑体", 18, 1}));
  EXPECT_EQ(theme_store().has_sections(), 0);

  default_face().clear();  // before start-up
  FontSpec early{"x", 18};
  // The face comes from default_face(), not from the caller's "x", so with that empty the font has
  // no face and the earlier default of size 18 stays.
  EXPECT_EQ(set_font(0, 0, early), 0);
  EXPECT_EQ(default_font(), (FontSpec{"黑体", 18, 1}));
}

TEST_F(FontsTest, CreateFontMakesADrawingFontOfTheSpec) {
  FontSpec wanted = make_font_spec("黑体", 0, 0, 16, 1);
  // The last argument is the GDI+ unit: 2 is UnitPixel, which is read back below.
  gdip::GpFont* font = create_font(wanted.face, static_cast<float>(wanted.size), wanted.style, 2);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(last_gdip_status, 0);
  // The start values differ from the expected ones, so a getter that wrote nothing would be
  // noticed.
  float size = 0;
  std::int32_t style = -1;
  gdip::Unit unit = gdip::UnitWorld;
  EXPECT_EQ(gdip::GdipGetFontSize(font, &size), gdip::Ok);
  EXPECT_EQ(gdip::GdipGetFontStyle(font, &style), gdip::Ok);
  EXPECT_EQ(gdip::GdipGetFontUnit(font, &unit), gdip::Ok);
  EXPECT_FLOAT_EQ(size, 16.0f);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(unit, gdip::UnitPixel);
  // The caller owns the font that create_font returns and has to delete it.
  gdip::GdipDeleteFont(font);
}

TEST_F(FontsTest, CreateFontOfAFaceThatIsNotInstalledIsNull) {
  EXPECT_EQ(create_font("NoSuchFaceAnywhere", 12.0f), nullptr);
  EXPECT_NE(last_gdip_status, 0);
}

}  // namespace
}  // namespace toolkit

// The background picture's swatch in the settings window shows the picture itself, shrunk to the
// swatch: the one stored when the window opens, and each one chosen in the dialog after it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/program/settings_store.h"
#include "platform/display/headless/png_writer.h"
#include "tests/app/settings_window/settings_window_fixture.h"

namespace app::testing {
namespace {

// A picture of one colour (0x00RRGGBB), as a PNG file.
bool write_one_colour_png(const std::string& path, std::uint32_t rgb) {
  win::detail::OwnedImage image;
  image.width = 80;
  image.height = 40;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xFF000000U | rgb);
  return display::write_png(path, image);
}

// Whether a pixel of the screen (0x00RRGGBB) is the colour `rgb`, whatever the shrinking blends.
bool is_colour(std::uint32_t pixel, std::uint32_t rgb) {
  for (const int shift : {0, 8, 16}) {
    const int got = static_cast<int>((pixel >> shift) & 0xFF);
    const int wanted = static_cast<int>((rgb >> shift) & 0xFF);
    if (got < wanted - 0x30 || got > wanted + 0x30) return false;
  }
  return true;
}

// Points of the swatch (window pixels) beside its caption and away from its mark, inside its
// border and rounded corners.
std::array<win::POINT, 2> beside_the_caption(const toolkit::ShapeBox& swatch) {
  const win::RECT r = swatch.get_bounds();
  return {{{r.left + 4, (r.top + r.bottom) / 2}, {r.left + 8, r.bottom - 4}}};
}

constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

struct PictureCase {
  const char* name;
  std::optional<std::uint32_t> stored;  // the picture stored when the window opens
  std::vector<std::uint32_t> chosen;    // the pictures then chosen in the dialog, one after another
};

class SettingsPictureTest : public SettingsWindowTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  // Fails the test unless the swatch shows `rgb` beside its caption.
  void expect_swatch_shows(std::uint32_t rgb) {
    headless::run_for(100);
    const auto image = headless::window_image(settings_hwnd());
    for (const win::POINT p : beside_the_caption(settings().swatch(SettingsSwatch::BackPicture))) {
      EXPECT_TRUE(is_colour(image.at(p.x, p.y), rgb))
          << "at " << p.x << "," << p.y << ": " << std::hex << image.at(p.x, p.y) << " for " << rgb;
    }
  }
};

TEST_P(SettingsPictureTest, ThePictureSwatchShowsThePictureInUse) {
  const PictureCase& c = GetParam();
  if (c.stored) {
    const std::string path = file("stored.png");
    ASSERT_TRUE(write_one_colour_png(path, *c.stored));
    store({{std::string(SETTING_BACK_PICTURE), path}, {std::string(SETTING_BACK_KIND), "2"}});
  }
  open_settings();
  if (c.stored) {
    expect_swatch_shows(*c.stored);
  } else {
    // Without a picture: the caption on the window's colour.
    headless::run_for(100);
    const auto image = headless::window_image(settings_hwnd());
    for (const win::POINT p : beside_the_caption(settings().swatch(SettingsSwatch::BackPicture))) {
      EXPECT_FALSE(is_colour(image.at(p.x, p.y), kGreen)) << p.x;
    }
  }
  for (std::size_t n = 0; n < c.chosen.size(); ++n) {
    SCOPED_TRACE(n);
    const std::string path = file("chosen" + std::to_string(n) + ".png");
    ASSERT_TRUE(write_one_colour_png(path, c.chosen[n]));
    headless::answer_file_dialog(path);
    // Apart from the last press by more than a double click's time, as a hand picks files.
    headless::run_for(1000);
    press(centre_of(settings().picture_caption));
    expect_swatch_shows(c.chosen[n]);
  }
}

const PictureCase kPictureCases[] = {
    {"StoredAtOpening", kGreen, {}},
    {"ChosenThenAnotherChosen", std::nullopt, {kGreen, kBlue}},
    {"StoredThenAnotherChosen", kGreen, {kBlue}},
};
INSTANTIATE_TEST_SUITE_P(Pictures, SettingsPictureTest, ::testing::ValuesIn(kPictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace app::testing

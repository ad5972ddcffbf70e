// The settings window shows what the main window runs on: a settings file with bad values starts
// the main window on the defaults, and the window's sliders, value labels and background marks show
// those, not other values; opening the window rewrites nothing in the file.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program/program_images.h"
#include "tests/app/settings_window/settings_window_fixture.h"

namespace app::testing {
namespace {

// A picture file that is there; PICTURE in a case's settings stands for its path.
constexpr const char* kPicture = "PICTURE";

struct Case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> settings;
  // The value labels of the opacity, width, bar width, strength, bar gap and stripe gap sliders.
  std::vector<std::string> labels;
  bool picture_marked = false;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case CASES[] = {
    {.name = "BadNumbersAndAMissingPicture",
     .settings = {{"cktmd", "99999999999999999999"},
                  {"pinpukuandu", "abc"},
                  {"zhuxingkuandu", "-5"},
                  {"bjbiaoshi", "2"},
                  {"pinpuyans5", "/nonexistent/back.png"}},
     .labels = {"240%", "650px", "4px", "1", "2px", "2px"}},
    {.name = "NumbersOutsideTheirRanges",
     .settings = {{"cktmd", "300"},
                  {"pinpukuandu", "99999"},
                  {"zhuxingkuandu", "65"},
                  {"pinpuqaingruo", "0"},
                  {"zhuxingjiange", "-1"},
                  {"shangxiajiange", "101"}},
     .labels = {"240%", "650px", "4px", "1", "2px", "2px"}},
    {.name = "APictureThatShows", .settings = {{"bjbiaoshi", "2"}, {"pinpuyans5", kPicture}},
     .labels = {"240%", "650px", "4px", "1", "2px", "2px"}, .picture_marked = true},
    // The grid styles show no picture: the colour background is marked.
    {.name = "APictureInAGridStyle", .settings = {{"bjbiaoshi", "2"}, {"pinpuyans5", kPicture}, {"fanys", "5"}},
     .labels = {"240%", "650px", "4px", "1", "2px", "2px"}},
};

class SettingsInUse : public SettingsWindowTest, public ::testing::WithParamInterface<Case> {
 protected:
  std::string write_picture() const {
    const std::string path = file("back.png");
    const toolkit::Bytes logo = program_images().logo;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(logo.data()), static_cast<std::streamsize>(logo.size()));
    return path;
  }
  static std::string file_text() {
    std::ifstream in(program().constants.settings_file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_P(SettingsInUse, TheSettingsWindowShowsTheValuesTheMainWindowRunsOn) {
  const Case& c = GetParam();
  for (const auto& [section, value] : c.settings) {
    store({{section, value == kPicture ? write_picture() : value}});
  }
  // Start-up may store its own choices (the recording device); the window stores nothing.
  start_program();
  const std::string before = file_text();
  build_settings_window();
  headless::pump_messages();
  SettingsWindow& s = settings();
  MainWindow& main = program().main;

  for (std::size_t n = 0; n < c.labels.size(); ++n) EXPECT_EQ(s.value_labels[n].text(), c.labels[n]) << n;
  // What the main window runs on.
  EXPECT_EQ(std::to_string(main.window.width()) + "px", s.value_label(SettingsSlider::WindowWidth).text());
  if (s.slider(SettingsSlider::Opacity).visible() != 0) {
    EXPECT_EQ(std::to_string(main.window.opacity()) + "%", s.value_label(SettingsSlider::Opacity).text());
  }
  EXPECT_EQ(main.shows_picture(), c.picture_marked);
  EXPECT_EQ(s.picture_mark.visible(), c.picture_marked ? 1 : 0);
  EXPECT_EQ(s.colour_mark.visible(), c.picture_marked ? 0 : 1);

  // Opened again, the same; the file as it was.
  build_settings_window();
  headless::pump_messages();
  for (std::size_t n = 0; n < c.labels.size(); ++n) EXPECT_EQ(s.value_labels[n].text(), c.labels[n]) << n;
  EXPECT_EQ(file_text(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsInUse, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace app::testing

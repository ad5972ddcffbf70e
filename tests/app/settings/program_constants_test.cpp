#include "app/program/program_constants.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/program/settings_store.h"
#include "platform/win/codepage.h"
#include "tests/app/settings/settings_test_support.h"

namespace app {
namespace {

class ProgramConstantsTest : public testing::SettingsFolderTest {
 protected:
  // The settings folder in the file system's form.
  std::filesystem::path settings_folder() const { return m_root / "config" / "tarnwell" / u8"Velmora频谱"; }
};

TEST_F(ProgramConstantsTest, SetsTheConstantsAndMakesTheSettingsFolder) {
  init_program_constants(program().constants);
  const ProgramConstants& c = program().constants;
  const std::string folder = win::utf8_to_ansi((m_root / "config").string()) + "/tarnwell/Velmora频谱/";
  EXPECT_EQ(c.settings_folder, folder);
  EXPECT_EQ(c.settings_file, folder + "vlsp.dll");
  EXPECT_TRUE(std::filesystem::is_directory(settings_folder()));
  EXPECT_TRUE(directory_exists(c.settings_folder));
  EXPECT_EQ(c.product_title, "Velmora频谱");
  EXPECT_EQ(c.app_id, "21724");
  EXPECT_EQ(c.app_version, "1.01");
  EXPECT_TRUE(c.sign_enabled);
  EXPECT_EQ(c.theme_color, 0x5632E5u);
  EXPECT_EQ(c.light_color, 0xF3F3F3u);
  EXPECT_TRUE(program().main.spectrum_running());
  EXPECT_TRUE(c.ui_font_name == "微软雅黑" || c.ui_font_name == "宋体") << c.ui_font_name;

  // The settings store uses the file.
  ASSERT_TRUE(write_setting(SETTING_STYLE, "4"));
  EXPECT_TRUE(std::filesystem::exists(settings_folder() / "vlsp.dll"));
}

// A folder that is there already is used as it is: nothing in it is touched.
TEST_F(ProgramConstantsTest, PresentSettingsFolderIsNotMadeAgain) {
  std::filesystem::create_directories(settings_folder());
  put(settings_folder() / "vlsp.dll", "[fanys]\r\nzhi=3\r\n");
  ::chmod(settings_folder().c_str(), 0750);
  struct stat before {};
  ASSERT_EQ(::stat(settings_folder().c_str(), &before), 0);
  init_program_constants(program().constants);
  struct stat after {};
  ASSERT_EQ(::stat(settings_folder().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0750u);
  EXPECT_EQ(read_setting(SETTING_STYLE), "3");
}

// The service address, the keys and the maker's texts come from program.ini beside the settings;
// none is written into the program.
TEST_F(ProgramConstantsTest, ReadsTheProgramsConfiguration) {
  put(settings_folder() / "program.ini",
      "[program]\n"
      "service_base_url=http://127.0.0.1:8080/\n"
      "sign_key=0123456789abcdef0123456789abcdef\n"
      "data_key=Key0123456789Key0123456789abcdef\n"
      "home_page_host=www.example.test\n"
      "company_name=Tarnwell 工作室\n"
      "contact_text=400-000-0000\n"
      "second_contact_text=400-000-0001\n");
  init_program_constants(program().constants);
  const ProgramConstants& c = program().constants;
  EXPECT_EQ(c.service_base_url, "http://127.0.0.1:8080");  // no trailing slash
  EXPECT_EQ(c.sign_key, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(c.data_key, "Key0123456789Key0123456789abcdef");
  EXPECT_EQ(c.home_page_host, "www.example.test");
  EXPECT_EQ(c.company_name, "Tarnwell 工作室");
  EXPECT_EQ(c.contact_text, "400-000-0000");
  EXPECT_EQ(c.second_contact_text, "400-000-0001");
}

TEST_F(ProgramConstantsTest, AbsentConfigurationLeavesTheValuesEmpty) {
  put(settings_folder() / "program.ini", "[program]\nsign_key=abc\n");
  init_program_constants(program().constants);
  const ProgramConstants& c = program().constants;
  EXPECT_EQ(c.sign_key, "abc");
  for (const std::string* value : {&c.service_base_url, &c.data_key, &c.home_page_host, &c.company_name,
                                   &c.contact_text, &c.second_contact_text}) {
    EXPECT_EQ(*value, "");
  }
  std::filesystem::remove(settings_folder() / "program.ini");
  init_program_constants(program().constants);
  EXPECT_EQ(c.sign_key, "");
}

// With no application-data folder at all, settings read as defaults and nothing is written
// anywhere else: a change is in use for the run alone.
TEST_F(ProgramConstantsTest, NoConfigurationFolderLeavesTheSettingsFileEmpty) {
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  init_program_constants(program().constants);
  EXPECT_EQ(program().constants.settings_folder, "");
  EXPECT_EQ(program().constants.settings_file, "");
  EXPECT_EQ(read_setting(SETTING_STYLE), "");
  EXPECT_FALSE(write_setting(SETTING_STYLE, "3"));
  EXPECT_EQ(read_setting(SETTING_STYLE), "3");
}

// A configuration folder whose path is longer than the program takes keeps no settings, and the
// line on standard error says why: the path is too long (there is a folder).
TEST_F(ProgramConstantsTest, AConfigurationFolderPathTooLongIsSaidAsTooLong) {
  const std::filesystem::path config = m_root / std::string(200, 'a') / std::string(100, 'b');
  std::filesystem::create_directories(config);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::testing::internal::CaptureStderr();
  init_program_constants(program().constants);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velmora: the settings are not kept: the settings folder's path is too long: its configuration folder's "
            "path is longer than 259 bytes\n");
  EXPECT_EQ(program().constants.settings_file, "");
}

TEST_F(ProgramConstantsTest, CreateDirectoryPathMakesEveryMissingFolder) {
  const std::string deep = (m_root / "a" / "b" / "c").string();
  EXPECT_FALSE(directory_exists(deep));
  EXPECT_TRUE(create_directory_path(deep));
  EXPECT_TRUE(directory_exists(deep));
  EXPECT_TRUE(create_directory_path(deep + "/"));
  put(m_root / "file", "x");
  EXPECT_FALSE(directory_exists((m_root / "file").string()));
  EXPECT_FALSE(create_directory_path((m_root / "file" / "below").string()));
}

}  // namespace
}  // namespace app

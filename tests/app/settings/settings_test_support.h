// What the settings tests share: a Program whose settings live in a folder of their own, with the
// configuration folders (XDG_CONFIG_HOME) pointed there too, so no test touches the user's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/program/app_state.h"
#include "platform/display/backend.h"
#include "tests/app/support/program_settings.h"

namespace app::testing {

class SettingsFolderTest : public ::testing::Test {
 protected:
  SettingsFolderTest() {
    char pattern[] = "/tmp/velmora-settings-XXXXXX";
    if (::mkdtemp(pattern)) m_root = pattern;
    m_saved_config = saved("XDG_CONFIG_HOME");
    m_saved_home = saved("HOME");
    ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    program().constants.settings_file = (m_root / "vlsp.dll").string();
    // The store's tries run on the display back end's timers: it is chosen, and says which on
    // standard error, before a test reads what the store says there.
    (void)display::backend();
  }
  ~SettingsFolderTest() override {
    restore("XDG_CONFIG_HOME", m_saved_config);
    restore("HOME", m_saved_home);
    std::error_code ignored;
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_root, ignored);
  }

  static std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static void put(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  ProgramInstance m_program;
  std::filesystem::path m_root;

 private:
  static std::optional<std::string> saved(const char* name) {
    const char* value = ::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::optional<std::string> m_saved_config;
  std::optional<std::string> m_saved_home;
};

}  // namespace app::testing

#include "app/program/update_window.h"

#include <utility>

#include "app/program/dialog_parts.h"
#include "app/program/program_values.h"
#include "platform/win/codepage.h"
#include "support/threads.h"
#include "toolkit/render/drop_shadow.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

constexpr std::int32_t BACKGROUND_COLOUR = 0xECF0F9;
constexpr std::int32_t SHADOW_SIZE = 6;
constexpr std::int32_t SHADOW_ALPHA = 20;
constexpr std::int32_t PROGRESS_BACK_COLOUR = 0xECECEC;

// The version line's place, and the wider one it takes to say why the update did not go ahead.
constexpr toolkit::Placement VERSION_PLACE{.left = 100, .top = 185, .width = 190, .height = 30};
constexpr toolkit::Placement FAILURE_PLACE{.left = 15, .top = 185, .width = 360, .height = 30};

}  // namespace

std::string_view update_failure_text(UpdateResult result) {
  switch (result) {
    case UpdateResult::HandedOver:
      return {};
    case UpdateResult::Abandoned:
      return "升级已取消";
    case UpdateResult::NotNewer:
      return "已是最新版本";
    case UpdateResult::NotHttps:
      return "升级地址不是安全的https地址";
    case UpdateResult::NonAsciiAddress:
      return "升级地址含有非ASCII字符";
    case UpdateResult::UntrustedOffer:
      return "升级信息不是通过https取得的";
    case UpdateResult::ForeignHost:
      return "升级地址不在允许的主机上";
    case UpdateResult::RefusedBefore:
      return "此版本上次下载有误，不再下载";
    case UpdateResult::UnderWay:
      return "另一个程序正在升级";
    case UpdateResult::AlreadyReplaced:
      return "程序已被升级，请重新启动程序";
    case UpdateResult::FolderNotWritable:
      return "程序目录不可写，请用系统的软件包升级";
    case UpdateResult::UnsafeLibrary:
      return "系统的网络库无法保证下载安全";
    case UpdateResult::NoConnection:
      return "无法连接升级服务器";
    case UpdateResult::BadStatus:
      return "升级服务器没有提供新版本";
    case UpdateResult::Incomplete:
      return "新版本下载不完整";
    case UpdateResult::TooLarge:
      return "新版本文件过大";
    case UpdateResult::TimedOut:
      return "下载超时";
    case UpdateResult::NotWritten:
      return "无法写入新版本文件";
    case UpdateResult::NotExecutable:
      return "下载的文件不是本机的程序";
    case UpdateResult::WrongVersion:
      return "下载的程序不是所宣布的版本";
    case UpdateResult::NotReplaced:
      return "无法替换程序文件";
    case UpdateResult::NotStarted:
      return "新版本无法启动，已恢复原程序";
    case UpdateResult::EndedAtStart:
      return "新版本启动后即退出，已恢复原程序";
  }
  return {};
}

UpdateOffer announced_offer(const RemoteConfig& remote, const ProgramConstants& constants) {
  return {.version = remote.latest_version,
          .url = remote.update_url,
          .secure_service_url = remote.secure_service_url,
          .update_hosts = constants.update_hosts};
}

UpdateSystem program_update_system(const ProgramConstants& constants) {
  UpdateSystem system = running_process();
  // The settings folder is held in the code page; the updater takes the file system's paths.
  if (!constants.settings_folder.empty())
    system.refused_offers_file =
        win::file_system_path(constants.settings_folder + std::string(UPDATE_REFUSED_FILE_NAME));
  return system;
}

UpdateWindow::UpdateWindow(const ProgramConstants& constants, const RemoteConfig& remote,
                           const toolkit::SkinWindow& owner, std::function<void()> end_program)
    : m_constants(constants),
      m_remote(remote),
      m_owner(owner),
      m_end_process(std::move(end_program)) {}

UpdateWindow::~UpdateWindow() { destroy_remaining_window(window); }

void UpdateWindow::set_process(UpdateSystem system, std::function<void()> end_process) {
  m_system = std::move(system);
  m_end_process = std::move(end_process);
}

UpdateResult UpdateWindow::run() {
  // The process's end releases this window with the rest of the program; nothing here runs after it.
  if (!m_system) m_system = program_update_system(m_constants);
  build();
  m_stage = Stage::Downloading;
  m_stop_asked = false;
  m_end_asked = false;
  const UpdateResult result = install_update(
      announced_offer(m_remote, m_constants), m_constants.app_version, *m_system,
      [this](std::int64_t done, std::int64_t total) { return on_progress(done, total); }, [this] { on_start_waiting(); });
  if (result == UpdateResult::HandedOver || result == UpdateResult::Abandoned || m_end_asked) {
    m_stage = Stage::Idle;
    end_process();
    return result;
  }
  show_failure(result);
  return result;
}

void UpdateWindow::build() {
  // A window still open (after a refusal) is kept, with its controls.
  if (open_dialog(window,
                  {.owner = m_owner.hwnd(),
                   .width = UPDATE_WIDTH,
                   .height = UPDATE_HEIGHT,
                   .caption = m_constants.product_title + std::string(UPDATE_CAPTION_SUFFIX),
                   .background_colour = BACKGROUND_COLOUR,
                   .background_image = dialog_images().update_picture,
                   .visible = 1,
                   .topmost = 1,
                   .in_taskbar = 1},
                  m_constants.ui_font_name) == DialogOpening::Failed) {
    return;
  }
  const win::HWND hwnd = window.hwnd();
  toolkit::set_window_shadow(hwnd, 0, SHADOW_SIZE, SHADOW_ALPHA);
  window.set_visible(1);

  const std::string version = std::string(UPDATE_VERSION_PREFIX) + m_remote.latest_version;
  headline.create(hwnd, {.place = {.left = 15, .top = 10, .width = 200, .height = 30},
                         .caption = std::string(UPDATE_HEADLINE)});
  version_line.create(hwnd, {.place = VERSION_PLACE,
                             .caption = version,
                             .layout = {.horizontal_align = toolkit::LABEL_ALIGN_CENTRE}});
  // A window still open from an earlier refusal says again what it is doing.
  headline.set_text(std::string(UPDATE_HEADLINE));
  version_line.set_bounds({VERSION_PLACE.left, VERSION_PLACE.top, VERSION_PLACE.width, VERSION_PLACE.height});
  version_line.set_text(version);
  create_close_button(close_button, hwnd, 362, 15);
  when_pressed(close_button, [this] { on_close(); });
  progress.create(hwnd, {.place = {.left = 0, .top = 235, .width = UPDATE_WIDTH, .height = 5},
                         .back_colour = PROGRESS_BACK_COLOUR,
                         .back_alpha = 255,
                         .bar = {.minimum = 0,
                                 .maximum = 100,
                                 .position = UPDATE_PROGRESS_START,
                                 .fill_colour = static_cast<std::int32_t>(m_constants.theme_color),
                                 .fill_alpha = 255,
                                 .border_colour = PROGRESS_BACK_COLOUR,
                                 .show_text = false,
                                 .shape = toolkit::ProgressShape::Rectangle,
                                 .glow = toolkit::GlowStyle::None}});
  progress.set_position(UPDATE_PROGRESS_START);
}

bool UpdateWindow::on_progress(std::int64_t done, std::int64_t total) {
  if (total > 0) {
    progress.set_position(static_cast<std::int32_t>(static_cast<double>(done) * 100.0 / static_cast<double>(total)));
  }
  support::process_pending_messages();
  return !m_stop_asked;
}

void UpdateWindow::on_start_waiting() {
  if (m_stage == Stage::Downloading) m_stage = Stage::Starting;
  support::process_pending_messages();
}

void UpdateWindow::on_close() {
  if (m_stage == Stage::Downloading) {
    m_stop_asked = true;
    return;
  }
  if (m_stage == Stage::Starting) m_end_asked = true;
  toolkit::close(window);
}

void UpdateWindow::show_failure(UpdateResult result) {
  m_stage = Stage::Refused;
  if (window.hwnd() == 0) return;
  headline.set_text(std::string(UPDATE_FAILED_HEADLINE));
  version_line.set_bounds({FAILURE_PLACE.left, FAILURE_PLACE.top, FAILURE_PLACE.width, FAILURE_PLACE.height});
  version_line.set_text(std::string(update_failure_text(result)));
}

void UpdateWindow::end_process() {
  if (m_end_process) m_end_process();
}

}  // namespace app

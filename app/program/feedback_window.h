// The feedback window: the user writes a suggestion and a contact number and sends them to the
// maker's site (feedback_sender.h); the window shows the service's answer.
//
// build() makes the window and its controls when there is none and shows it; called while the
// window is open, it builds nothing again and brings the same window back. The close button
// closes it; the next build() makes it anew, a new opening. Both edits show a hint until they
// first take the focus; the contact edit then takes only digits.
//
// Sending: the submit button (acting as the left button goes down) refuses while either hint is
// still there, and otherwise hands copies of the two texts, the article id and the address to a
// worker thread of their own, so the window stays responsive; each press sends once more. The
// worker hands the reply to this window's thread (a message to the window that sent it, which
// reads the window's reply box); the status line shows the service's message, or a failure text
// when no answer came, and after the service's acknowledgement the line says so and the window
// closes a moment later. A reply belongs to the opening that sent it: a window closed since, or
// closed and opened again, shows nothing of it and is not closed by it.
//
// Written as main_window.h describes. User-interface thread only, except the worker, which
// touches only its own copies and the reply box.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/skin_window.h"

namespace app {

struct ProgramConstants;
struct RemoteConfig;

inline constexpr std::int32_t FEEDBACK_WIDTH = 380;
inline constexpr std::int32_t FEEDBACK_HEIGHT = 470;
inline constexpr std::string_view FEEDBACK_CAPTION = "提示";
inline constexpr std::string_view FEEDBACK_READY = "准备就绪";
inline constexpr std::string_view FEEDBACK_CONTENT_HINT = "欢迎留下你宝贵的建议";
inline constexpr std::string_view FEEDBACK_CONTACT_HINT = "联系方式QQ";
inline constexpr std::string_view FEEDBACK_NO_CONTENT = "请输入你的内容";
inline constexpr std::string_view FEEDBACK_NO_CONTACT = "请输入你QQ";
inline constexpr std::string_view FEEDBACK_THANKS = "留言成功，等待处理";
inline constexpr std::string_view FEEDBACK_FAILED = "发送失败，请稍后再试";
// After the acknowledgement the window stays this long.
inline constexpr std::uint32_t FEEDBACK_CLOSE_DELAY_MS = 1500;

class FeedbackWindow {
 public:
  // The references outlive the window: they are the Program's, as the window is. `owner` is the
  // main window, which the window stays above.
  FeedbackWindow(const ProgramConstants& constants, const RemoteConfig& remote, const toolkit::SkinWindow& owner);
  ~FeedbackWindow();
  FeedbackWindow(const FeedbackWindow&) = delete;
  FeedbackWindow& operator=(const FeedbackWindow&) = delete;

  void build();

  toolkit::SkinWindow window;
  toolkit::Label status;
  toolkit::Label title_strip;
  toolkit::Label title;
  toolkit::TextEdit content;
  toolkit::TextEdit contact;
  toolkit::Button close_button;
  toolkit::Button submit_button;

  // What the worker hands back: the reply of one send, marked with the opening that sent it.
  struct ReplyBox;

 private:
  // A box taking the focus: light text, its hint gone, and the input mode given.
  void take_focus(toolkit::TextEdit& box, std::string_view hint, std::optional<std::int32_t> input_mode);
  void submit();
  // Takes the replies the workers left and shows those of the current opening.
  void take_replies();
  void show_reply(const std::string& message, bool answered);

  const ProgramConstants& m_constants;
  const RemoteConfig& m_remote;
  const toolkit::SkinWindow& m_owner;
  std::shared_ptr<ReplyBox> m_replies;
  // Counts the windows built, so that a reply goes only to the opening that sent it.
  std::uint64_t m_opening = 0;
  win::TIMERPROC m_close_later;
};

}  // namespace app

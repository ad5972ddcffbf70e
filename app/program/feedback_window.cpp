#include "app/program/feedback_window.h"

#include <mutex>
#include <utility>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/dialog_parts.h"
#include "app/program/feedback_sender.h"
#include "app/program/main_window.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "support/invoke.h"
#include "support/threads.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/window_commands.h"

namespace app {

struct FeedbackWindow::ReplyBox {
  struct Reply {
    std::uint64_t opening = 0;
    FeedbackReply reply;
  };
  std::mutex lock;
  std::vector<Reply> replies;
};

namespace {

// Tells the window that sent a form that its reply box holds a reply.
constexpr win::UINT WM_FEEDBACK_REPLY = 0x8000 + 0x31;
constexpr win::UINT_PTR TIMER_CLOSE = 1;

constexpr std::int32_t BACKGROUND_COLOUR = 0x222222;
constexpr std::int32_t TEXT_COLOUR = 0x808080;
constexpr std::int32_t TEXT_SIZE = 14;
constexpr std::int32_t STATUS_SIZE = 12;
constexpr std::int32_t BOLD = 1;
constexpr std::int32_t STRIP_COLOUR = 0;
constexpr std::int32_t STRIP_ALPHA = 55;
constexpr std::int32_t SELECTION_ALPHA = 150;
constexpr std::int32_t CARET_ALPHA = 255;
constexpr std::int32_t CONTACT_INPUT_MODE = static_cast<std::int32_t>(toolkit::TextInputMode::Digits);
constexpr std::string_view TITLE_TEXT = "问题反馈";
constexpr std::string_view SUBMIT_CAPTION = "提交留言";

// One form on its way: copies of everything the worker needs, and where its reply goes.
struct SendJob {
  std::shared_ptr<FeedbackWindow::ReplyBox> box;
  std::uint64_t opening = 0;
  win::HWND window = 0;
  std::string address;
  std::string body;
};

}  // namespace

FeedbackWindow::FeedbackWindow(const ProgramConstants& constants, const RemoteConfig& remote)
    : m_constants(constants), m_remote(remote), m_replies(std::make_shared<ReplyBox>()) {}

FeedbackWindow::~FeedbackWindow() { destroy_remaining_window(window); }

void FeedbackWindow::build() {
  const win::HWND open = window.hwnd();
  if (open != 0 && win::IsWindow(open) != 0) {
    window.set_visible(1);
    toolkit::bring_to_front(window, 1);
    return;
  }
  toolkit::SkinWindow::CreateOptions options = dialog_window_options(BACKGROUND_COLOUR);
  options.width = FEEDBACK_WIDTH;
  options.height = FEEDBACK_HEIGHT;
  options.visible = 1;
  options.caption = std::string(FEEDBACK_CAPTION);
  options.layered = 1;
  window.create(options);
  const win::HWND hwnd = window.hwnd();
  if (hwnd == 0) return;
  ++m_opening;
  const std::string& face = m_constants.ui_font_name;
  toolkit::FontSpec font = toolkit::make_font_spec(face, TEXT_COLOUR, 0, TEXT_SIZE);
  toolkit::set_font(hwnd, 0, font);

  const auto theme = static_cast<std::int32_t>(m_constants.theme_color);
  const auto light = static_cast<std::int32_t>(m_constants.light_color);
  status.create(hwnd, {.place = {.left = 40, .top = 370, .width = 150, .height = 40},
                       .caption = std::string(FEEDBACK_READY),
                       .ellipsis = true});
  title_strip.create(hwnd, {.place = {.left = 0, .top = 0, .width = FEEDBACK_WIDTH, .height = 40},
                            .back_colour = STRIP_COLOUR,
                            .background_alpha = STRIP_ALPHA});
  title.create(hwnd, {.place = {.left = 15, .top = 0, .width = 80, .height = 40}, .caption = std::string(TITLE_TEXT)});
  const toolkit::TextEdit::CreateOptions edit{.back_colour = BACKGROUND_COLOUR,
                                              .background_alpha = 255,
                                              .selection_colour = theme,
                                              .selection_alpha = SELECTION_ALPHA,
                                              .caret_colour = theme,
                                              .caret_alpha = CARET_ALPHA};
  toolkit::TextEdit::CreateOptions content_options = edit;
  content_options.place = {.left = 40, .top = 70, .width = 300, .height = 190};
  content_options.text = std::string(FEEDBACK_CONTENT_HINT);
  content_options.multi_line = true;
  content.create(hwnd, content_options);
  toolkit::TextEdit::CreateOptions contact_options = edit;
  contact_options.place = {.left = 40, .top = 303, .width = 300, .height = 35};
  contact_options.text = std::string(FEEDBACK_CONTACT_HINT);
  contact.create(hwnd, contact_options);

  const DialogImages& images = dialog_images();
  close_button.create_states(hwnd, {.place = {.left = 352, .top = 13, .width = 20, .height = 20},
                                    .normal_image = images.close_normal,
                                    .hover_image = images.close_hover,
                                    .pressed_image = images.close_hover,
                                    .tip = "关闭"});
  submit_button.create_states(hwnd, {.place = {.left = 200, .top = 370, .width = 140, .height = 40},
                                     .normal_image = images.wide_button,
                                     .hover_image = images.wide_button_hover,
                                     .pressed_image = images.wide_button_hover,
                                     .caption = std::string(SUBMIT_CAPTION)});

  status.set_font({.face = face, .colour = theme, .size = STATUS_SIZE});
  title.set_font({.face = face, .colour = light, .size = TEXT_SIZE});
  submit_button.set_font({.face = face, .colour = light, .size = TEXT_SIZE, .style = BOLD});

  const support::Routine on_down =
      support::make_routine([this](win::HWND h, std::int32_t control) { on_button_down(h, control); });
  close_button.set_left_down_handler(on_down);
  submit_button.set_left_down_handler(on_down);
  const support::Routine on_focus =
      support::make_routine([this](win::HWND h, std::int32_t control) { on_edit_focus(h, control); });
  content.set_focus_gained_handler(on_focus);
  contact.set_focus_gained_handler(on_focus);
  window.set_message_hook(support::make_routine([this](win::HWND h, std::int32_t, win::UINT message) {
    if (message == WM_FEEDBACK_REPLY && h == window.hwnd()) take_replies();
    return 0;
  }));
}

void FeedbackWindow::on_button_down(win::HWND hwnd, std::int32_t control) {
  if (hwnd != window.hwnd() || control == 0) return;
  if (control == close_button.get_index()) {
    toolkit::close(window);
  } else if (control == submit_button.get_index()) {
    submit();
  }
}

void FeedbackWindow::on_edit_focus(win::HWND hwnd, std::int32_t control) {
  if (hwnd != window.hwnd() || control == 0) return;
  const toolkit::FontValues font{.colour = static_cast<std::int32_t>(m_constants.light_color), .size = TEXT_SIZE};
  if (control == content.get_index()) {
    content.set_font(font);
    if (content.text() == FEEDBACK_CONTENT_HINT) content.set_text("");
  } else if (control == contact.get_index()) {
    contact.set_font(font);
    contact.set_input_mode(CONTACT_INPUT_MODE);
    if (contact.text() == FEEDBACK_CONTACT_HINT) contact.set_text("");
  }
}

void FeedbackWindow::submit() {
  const std::string content_text = content.text();
  const std::string contact_text = contact.text();
  if (content_text == FEEDBACK_CONTENT_HINT) {
    status.set_caption(std::string(FEEDBACK_NO_CONTENT));
    return;
  }
  if (contact_text == FEEDBACK_CONTACT_HINT) {
    status.set_caption(std::string(FEEDBACK_NO_CONTACT));
    return;
  }
  auto job = std::make_shared<SendJob>();
  job->box = m_replies;
  job->opening = m_opening;
  job->window = window.hwnd();
  job->address = feedback_address(m_constants.home_page_host);
  job->body = feedback_form_body(feedback_article_id(m_remote.feedback_page_link), content_text, contact_text);
  const win::HANDLE worker = support::start_thread(win::THREADPROC([job](void*) -> win::DWORD {
    FeedbackReply reply = job->address.empty() ? FeedbackReply{} : post_feedback(job->address, job->body);
    {
      const std::lock_guard<std::mutex> hold(job->box->lock);
      job->box->replies.push_back({job->opening, std::move(reply)});
    }
    // A window gone meanwhile takes no message; its reply waits in the box for nobody.
    win::PostMessageA(job->window, WM_FEEDBACK_REPLY, 0, 0);
    return 0;
  }));
  if (worker != 0) win::CloseHandle(worker);
}

void FeedbackWindow::take_replies() {
  std::vector<ReplyBox::Reply> replies;
  {
    const std::lock_guard<std::mutex> hold(m_replies->lock);
    replies.swap(m_replies->replies);
  }
  for (const ReplyBox::Reply& reply : replies) {
    if (reply.opening == m_opening) show_reply(reply.reply.message, reply.reply.answered);
  }
}

void FeedbackWindow::show_reply(const std::string& message, bool answered) {
  if (!answered || message.empty()) {
    status.set_caption(std::string(FEEDBACK_FAILED));
    return;
  }
  status.set_caption(message);
  if (message != FEEDBACK_ACCEPTED) return;
  status.set_caption(std::string(FEEDBACK_THANKS));
  // The timer is the window's: a window closed before it fires takes it with it.
  m_close_later = win::TIMERPROC([this](win::HWND hwnd, win::UINT, win::UINT_PTR id, win::DWORD) {
    win::KillTimer(hwnd, id);
    if (hwnd == window.hwnd()) toolkit::close(window);
  });
  win::SetTimer(window.hwnd(), TIMER_CLOSE, FEEDBACK_CLOSE_DELAY_MS, m_close_later);
}

}  // namespace app

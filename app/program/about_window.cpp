/*
 * Builds the about window when asked, shows it, and turns a press on a contact button into a
 * browser link. build() gets the window from open_dialog, creates the controls on its handle,
 * connects their handlers, and shows the window only after a wait in which messages run. The
 * handlers hold a pointer to this object and read the constants when pressed, so the object must
 * stay alive and in place while they can run. A chat press goes through open_chat(), which takes
 * the home address and lets chat_link() fill in the number.
 */
#include "app/program/about_window.h"

#include "app/program/program_values.h"
#include "app/program/dialog_parts.h"
#include "app/program/main_items.h"
#include "app/program/program_images.h"
#include "support/threads.h"
#include "toolkit/core/open_url.h"
#include "toolkit/render/drop_shadow.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

constexpr std::int32_t BACKGROUND_COLOUR = 0xFFFFFF;
constexpr std::int32_t TITLE_SIZE = 23;
constexpr std::int32_t COPYRIGHT_COLOUR = 0xC0C0C0;
constexpr std::int32_t COPYRIGHT_SIZE = 12;
constexpr std::int32_t CONTACT_CAPTION_COLOUR = 0xFFFFFF;
constexpr std::int32_t SHADOW_COLOUR = 0x606060;
constexpr std::int32_t SHADOW_SIZE = 6;
constexpr std::int32_t SHADOW_ALPHA = 50;
// Shown after this wait, in which window messages go on being handled.
constexpr double SHOW_DELAY_MS = 100;

constexpr std::string_view CONTACT_TIP = "有事联系我";
constexpr std::string_view CONTACT_CAPTION = "在线咨询";
constexpr std::string_view COPYRIGHT_PREFIX = "Copyright (C)";

}  // namespace

// Copies the template piece by piece; `from` marks the end of what has been dealt with. For
// "/chat?uin=#qq" and "123" the placeholder is found at 10, so ten characters and "123" are
// appended and `from` becomes 13, the template's length. The search goes on in the template, not
// in the result, so a number that itself held the placeholder would not be expanded again.
std::string chat_link(std::string_view link_template, std::string_view number) {
  std::string link;
  std::size_t from = 0;
  for (std::size_t at = link_template.find(CONTACT_PLACEHOLDER); at != std::string_view::npos;
       at = link_template.find(CONTACT_PLACEHOLDER, from)) {
    link.append(link_template.substr(from, at - from)).append(number);
    from = at + CONTACT_PLACEHOLDER.size();
  }
  // With a placeholder at the very end, `from` equals the length, for which substr gives an empty
  // text rather than throwing. Without any placeholder this copies the whole template.
  return link.append(link_template.substr(from));
}

AboutWindow::AboutWindow(const ProgramConstants& constants, const toolkit::SkinWindow& owner)
    : m_constants(constants), m_owner(owner) {}

// The body runs before the members are destroyed, so the controls still exist while the window is
// dealt with.
AboutWindow::~AboutWindow() { destroy_remaining_window(window); }

std::string AboutWindow::title_text() const { return m_constants.product_title + "V" + m_constants.app_version; }

std::string AboutWindow::copyright_text() const {
  std::string text(COPYRIGHT_PREFIX);
  // Each part brings its own leading blank, so leaving one out leaves no double or trailing blank;
  // with both empty the prefix stands alone.
  for (const std::string* part : {&m_constants.company_name, &m_constants.home_page_host}) {
    if (!part->empty()) text += " " + *part;
  }
  return text;
}

void AboutWindow::build() {
  // A window still open is kept: the controls below then find theirs and keep them.
  if (open_dialog(window,
                  {.owner = m_owner.hwnd(),
                   .width = ABOUT_WIDTH,
                   .height = ABOUT_HEIGHT,
                   .caption = std::string(ABOUT_CAPTION),
                   .background_colour = BACKGROUND_COLOUR,
                   .topmost = 0,
                   .in_taskbar = 0},
                  m_constants.ui_font_name) == DialogOpening::Failed) {
    return;
  }
  // Kept for the comparison after the wait, which tells whether the window is still the one set up
  // here.
  const win::HWND hwnd = window.hwnd();

  const DialogImages& images = dialog_images();
  logo.create(hwnd, {.place = {.left = 170, .top = 40, .width = LOGO_SIZE, .height = LOGO_SIZE},
                     .image = program_images().logo,
                     .mode = toolkit::PICTURE_STRETCHED});
  title.create(hwnd, {.place = {.left = 50, .top = 150, .width = 350, .height = 50},
                      .caption = title_text(),
                      .layout = {.horizontal_align = toolkit::LABEL_ALIGN_CENTRE}});
  copyright.create(hwnd, {.place = {.left = 30, .top = 270, .width = 380, .height = 40},
                          .caption = copyright_text(),
                          .layout = {.horizontal_align = toolkit::LABEL_ALIGN_CENTRE}});
  create_close_button(close_button, hwnd, 412, 15);
  // The two buttons share everything but their left edge: 135 for the first and 235 for the
  // second.
  std::int32_t contact_left = 135;
  for (toolkit::Button& button : contact_buttons) {
    button.create_states(hwnd, {.place = {.left = contact_left,
                                          .top = 230,
                                          .width = CONTACT_BUTTON_WIDTH,
                                          .height = CONTACT_BUTTON_HEIGHT},
                                .images = {.normal = images.contact_normal,
                                           .hover = images.contact_hover,
                                           .pressed = images.contact_hover},
                                .tip = std::string(CONTACT_TIP),
                                .caption = std::string(CONTACT_CAPTION)});
    button.set_font({.colour = CONTACT_CAPTION_COLOUR});
    contact_left += 100;
  }

  title.set_font({.face = m_constants.ui_font_name, .colour = 0, .size = TITLE_SIZE});
  copyright.set_font({.face = m_constants.ui_font_name, .colour = COPYRIGHT_COLOUR, .size = COPYRIGHT_SIZE});

  // The handlers are set on every call, also when the window was already open. They capture
  // `this`, which is why the class cannot be copied.
  when_pressed(close_button, [this] { toolkit::close(window); });
  when_pressed(contact_buttons[0], [this] { open_chat(m_constants.contact_text); });
  // The second line is a setting of the maker's build: without one, nowhere to chat.
  when_pressed(contact_buttons[1], [this] {
    if (!m_constants.second_contact_text.empty()) open_chat(m_constants.second_contact_text);
  });

  // The controls have their captions, fonts and handlers by now, so a message handled in the wait
  // meets a finished window.
  support::delay_pumping(SHOW_DELAY_MS);
  // The wait let messages run: the window may have been closed in it.
  if (window.hwnd() != hwnd) return;
  window.set_visible(1);
  toolkit::set_window_shadow(hwnd, SHADOW_COLOUR, SHADOW_SIZE, SHADOW_ALPHA);
}

// An empty home address means there is no site to open, and the press does nothing. The
// placeholder is replaced over the joined address and path, so one in the host would be replaced
// as well.
void AboutWindow::open_chat(std::string_view number) const {
  const std::string home = help_address("", m_constants.home_page_host);
  if (home.empty()) return;
  toolkit::open_url(chat_link(home + std::string(CHAT_LINK_PATH), number));
}

}  // namespace app

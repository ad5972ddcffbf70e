/*
 * Checks an address, hands it to ShellExecuteA and turns the answer into a result.
 */
#include "toolkit/core/open_url.h"

#include <string>

#include "platform/display/backend.h"
#include "platform/shell/shell_execute.h"
#include "platform/win/user.h"

namespace toolkit {

OpenUrlResult open_url(std::string_view url) {
  if (!display::is_openable_link(url)) return OpenUrlResult::Refused;
  // A string_view need not end in a null character, which ShellExecuteA requires.
  const std::string address(url);
  const win::HINSTANCE answer = win::ShellExecuteA(0, "open", address.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
  // ShellExecuteA reports errors as values up to 32.
  return static_cast<win::INT_PTR>(answer) > 32 ? OpenUrlResult::Opened : OpenUrlResult::Failed;
}

}  // namespace toolkit

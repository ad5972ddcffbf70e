// The GTK 3 back end. Until it is built, asking for it answers null and the headless back end
// takes its place.
#include "platform/display/backend.h"

namespace display {

std::unique_ptr<Backend> create_gtk_backend() { return nullptr; }

}  // namespace display

/*
 * Holds the process's timer factory in a function-local static, so it exists even if set_factory
 * runs during static initialisation.
 */
#include "toolkit/core/object_timer.h"

#include <utility>

namespace toolkit {

namespace {
ObjectTimer::Factory& factory() {
  static ObjectTimer::Factory f;
  return f;
}
}  // namespace

void ObjectTimer::set_factory(Factory f) { factory() = std::move(f); }

std::unique_ptr<ObjectTimer> ObjectTimer::make() { return factory() ? factory()() : nullptr; }

}  // namespace toolkit

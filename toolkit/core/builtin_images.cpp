#include "toolkit/core/builtin_images.h"

namespace toolkit {

BuiltinImages& builtin_images() {
  static BuiltinImages images;
  return images;
}

void load_builtin_images() {}

}  // namespace toolkit

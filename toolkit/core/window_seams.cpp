/*
 * Holds the one set of layer pointers shared by the whole process and hands out its members,
 * ending the process when rendering or behaviour is asked for while null.
 */
#include "toolkit/core/window_seams.h"

#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {

// Built on first use, so it is ready however early a caller asks.
WindowLayers& layers() {
  static WindowLayers installed;
  return installed;
}

[[noreturn]] void not_installed(const char* what) {
  std::fprintf(stderr, "toolkit: no window %s installed; the toolkit's start-up installs it before any window\n",
               what);
  std::abort();
}

}  // namespace

WindowLayers exchange_window_layers(const WindowLayers& next) {
  // Copied before the overwrite, since layers() answers a reference.
  const WindowLayers previous = layers();
  layers() = next;
  return previous;
}

const WindowLayers& installed_window_layers() { return layers(); }

WindowRendering& window_rendering() {
  if (layers().rendering == nullptr) not_installed("rendering");
  return *layers().rendering;
}

WindowBehaviour& window_behaviour() {
  if (layers().behaviour == nullptr) not_installed("behaviour");
  return *layers().behaviour;
}

CaptionBar* caption_bar() { return layers().caption_bar; }

}  // namespace toolkit

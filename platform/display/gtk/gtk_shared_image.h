// A window's pixels on their way to the X server through a shared-memory segment (MIT-SHM), so
// that a push hands the server a rectangle to read instead of sending every pixel through the
// socket.
//
// One segment per window, kept from push to push and made anew only when the window grows past
// it. The server reads the segment after the request has left: a put asks for a completion event,
// and the segment is not written again before that event came (or, when it never comes, before a
// round trip shows the server is past the put). Where shared memory cannot be used (no MIT-SHM,
// a display over the network, a segment the system or the server refuses) `put` answers false and
// the caller sends the pixels the plain way; a refusal is remembered for the display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/win/types.h"

// Xlib's types by declaration only: its headers define macros our types name (see
// gtk_top_window.h).
typedef struct _XDisplay Display;
typedef struct _XGC* GC;

namespace display {

// How a window's pixels last went to the X server.
enum class PushPath {
  Queued,        // not drawn straight onto the X window: a redraw was queued instead
  SharedMemory,  // XShmPutImage from the window's segment
  Plain,         // XPutImage through the socket
};

class SharedImage {
 public:
  SharedImage();
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  // Copies `area` of `pixels` (premultiplied 0xAARRGGBB words, `width` x `height`, rows of `width`
  // words) into the segment and has the server put it at the same place of `drawable` (a window
  // of `depth` bits with 0xFF0000 / 0xFF00 / 0xFF colour masks) with `gc`, then flushes. False, with
  // nothing sent, when shared memory cannot be used for this display.
  bool put(Display* display, unsigned long drawable, GC gc, int depth, const std::uint32_t* pixels, int width,
           int height, const win::RECT& area);
  // The two halves of `put`, for a caller with something to do between them: `fill` copies
  // (false, with nothing copied, when shared memory cannot be used) and gives the lowest alpha of
  // the pixels of `area`, seen while copying; `send` has the server put what `fill` copied.
  bool fill(Display* display, int depth, const std::uint32_t* pixels, int width, int height, const win::RECT& area,
            std::uint8_t& lowest_alpha);
  void send(unsigned long drawable, GC gc, const win::RECT& area);
  // The same for several areas, each filled before: one put each, the last one's completion
  // standing for all (the server reads them in order).
  void send(unsigned long drawable, GC gc, std::span<const win::RECT> areas);
  // Whether the segment there is can take a put of a `width` x `height` window of `depth` bits on
  // `display` as it is (a put that does not fit makes a new segment, and what the old one held
  // is lost).
  bool fits(Display* display, int depth, int width, int height) const;
  // Copies `area` of what the segment holds into `pixels` (rows of `stride` words). Only while
  // there is a segment.
  void read(std::uint32_t* pixels, std::size_t stride, const win::RECT& area) const;
  // Gives the segment back (the window went). Safe to call when there is none.
  void release();

  // Whether the last put has been read by the server (nothing waits for it).
  bool idle() const { return !m_put_pending; }

  // For tests of the back end: whether pushes may try shared memory at all (true by default).
  // Switched off, every put answers false, as on a display without MIT-SHM.
  static void allow_for_tests(bool allowed);

 private:
  // A segment of at least `width` x `height` at `depth`; false when none can be had.
  bool ensure(Display* display, int depth, int width, int height);
  // Waits, for a bounded time, until the server has read the last put.
  void wait_for_last_put();

  // The attached segment and the XImage over it (which keeps a pointer to the segment's record).
  struct Segment;
  std::unique_ptr<Segment> m_segment;
  bool m_put_pending = false;
  unsigned long m_put_drawable = 0;
  unsigned long m_put_serial = 0;  // the request number of the last put
};

// Copies `area` from one block of premultiplied pixels to another (rows of `from_stride` and
// `to_stride` words) and gives the lowest alpha of its pixels (255 for an empty area): one pass
// for both.
std::uint8_t copy_area_seeing_alpha(const std::uint32_t* from, std::size_t from_stride, std::uint32_t* to,
                                   std::size_t to_stride, const win::RECT& area);
// The lowest alpha of the premultiplied pixels [left, right) of `row` (255 when there are none).
std::uint8_t lowest_alpha_in_row(const std::uint32_t* row, int left, int right);

}  // namespace display

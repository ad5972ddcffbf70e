#include "platform/display/gtk/gtk_shared_image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>

namespace display {

namespace {

// How long a push waits for the server to read the last one before it makes sure with a round
// trip: far longer than a put takes, short enough that a lost event is no visible stall.
constexpr std::chrono::milliseconds kPutWait{20};

bool g_allowed = true;

enum class Support { Usable, Unusable };

// What is known of each display this process talks to: usable until something failed on it.
struct DisplaySupport {
  Display* display;
  Support support;
  int completion_event;  // the type of XShmCompletionEvent on this display
};
std::vector<DisplaySupport>& known_displays() {
  static std::vector<DisplaySupport> known;
  return known;
}

DisplaySupport* support_of(Display* display) {
  for (DisplaySupport& d : known_displays()) {
    if (d.display == display) return &d;
  }
  return nullptr;
}

// Whether the connection is a local one (a Unix socket): only then can the server attach our
// segments.
bool local_connection(Display* display) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  return address.ss_family == AF_UNIX;
}

DisplaySupport& probe(Display* display) {
  if (DisplaySupport* known = support_of(display)) return *known;
  DisplaySupport made{display, Support::Unusable, 0};
  if (XShmQueryExtension(display) && local_connection(display)) {
    made.support = Support::Usable;
    made.completion_event = XShmGetEventBase(display) + ShmCompletion;
  }
  known_displays().push_back(made);
  return known_displays().back();
}

void mark_unusable(Display* display) { probe(display).support = Support::Unusable; }

int width_of(const win::RECT& r) { return r.right - r.left; }
int height_of(const win::RECT& r) { return r.bottom - r.top; }

#if defined(__SSE2__)
// The lowest alpha of four pixels whose bytes are each the lowest of their place in some pixels.
std::uint32_t lowest_alpha_of(__m128i lowest) {
  alignas(16) std::uint32_t alphas[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(alphas), _mm_srli_epi32(lowest, 24));
  return std::min(std::min(alphas[0], alphas[1]), std::min(alphas[2], alphas[3]));
}
#endif

}  // namespace

std::uint8_t lowest_alpha_in_row(const std::uint32_t* row, int left, int right) {
  std::uint32_t lowest_alpha = 0xFF;
  int x = left;
#if defined(__SSE2__)
  __m128i lowest = _mm_set1_epi8(static_cast<char>(0xFF));
  for (; x + 4 <= right; x += 4) lowest = _mm_min_epu8(lowest, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
  lowest_alpha = lowest_alpha_of(lowest);
#endif
  for (; x < right; ++x) lowest_alpha = std::min(lowest_alpha, row[x] >> 24);
  return static_cast<std::uint8_t>(lowest_alpha);
}

std::uint8_t copy_area_seeing_alpha(const std::uint32_t* from, std::size_t from_stride, std::uint32_t* to,
                                   std::size_t to_stride, const win::RECT& area) {
  std::uint32_t lowest_alpha = 0xFF;
#if defined(__SSE2__)
  __m128i lowest = _mm_set1_epi8(static_cast<char>(0xFF));
#endif
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* source = from + static_cast<std::size_t>(y) * from_stride;
    std::uint32_t* target = to + static_cast<std::size_t>(y) * to_stride;
    int x = area.left;
#if defined(__SSE2__)
    for (; x + 4 <= area.right; x += 4) {
      const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), four);
      lowest = _mm_min_epu8(lowest, four);
    }
#endif
    for (; x < area.right; ++x) {
      target[x] = source[x];
      lowest_alpha = std::min(lowest_alpha, source[x] >> 24);
    }
  }
#if defined(__SSE2__)
  lowest_alpha = std::min<std::uint32_t>(lowest_alpha, lowest_alpha_of(lowest));
#endif
  return static_cast<std::uint8_t>(lowest_alpha);
}

// One segment attached by the server, with the XImage that describes it. The XImage points at
// `info`, so the record stays where it is for as long as the image lives.
struct SharedImage::Segment {
  Display* display = nullptr;
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  int depth = 0;

  Segment() = default;
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;
  ~Segment() {
    // The server keeps its own mapping until it has handled the detach, after every put before it.
    if (display) {
      XShmDetach(display, &info);
      XFlush(display);
    }
    if (image) XDestroyImage(image);  // frees the XImage only: its data is the segment's
    if (info.shmaddr) shmdt(info.shmaddr);
  }
};

void SharedImage::allow_for_tests(bool allowed) { g_allowed = allowed; }

SharedImage::SharedImage() = default;

SharedImage::~SharedImage() { release(); }

void SharedImage::release() {
  m_segment.reset();
  m_put_pending = false;
}

bool SharedImage::ensure(Display* display, int depth, int width, int height) {
  if (fits(display, depth, width, height)) return true;
  // Growing past the segment: a new one big enough for both sizes.
  if (m_segment && m_segment->display == display) {
    width = std::max(width, m_segment->image->width);
    height = std::max(height, m_segment->image->height);
  }
  release();
  auto made = std::make_unique<Segment>();
  made->depth = depth;
  // Only the depth and the layout of the image count for a put.
  made->image = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)), static_cast<unsigned>(depth),
                                ZPixmap, nullptr, &made->info, static_cast<unsigned>(width),
                                static_cast<unsigned>(height));
  if (!made->image || made->image->bits_per_pixel != 32 || made->image->byte_order != LSBFirst) return false;
  const int id = shmget(IPC_PRIVATE,
                        static_cast<std::size_t>(made->image->bytes_per_line) * static_cast<std::size_t>(height),
                        IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  made->info.shmid = id;
  made->info.shmaddr = made->image->data = static_cast<char*>(address);
  made->info.readOnly = True;
  // A server that cannot attach it (another machine, another IPC namespace) answers with an error:
  // caught here rather than by the default handler, which would end the program.
  GdkDisplay* gdk = gdk_x11_lookup_xdisplay(display);
  if (gdk) gdk_x11_display_error_trap_push(gdk);
  const Bool sent = XShmAttach(display, &made->info);
  const int error = gdk ? gdk_x11_display_error_trap_pop(gdk) : (XSync(display, False), 0);
  // Attached or not, the segment goes away with its last mapping.
  shmctl(id, IPC_RMID, nullptr);
  if (!sent || error != 0) return false;
  made->display = display;
  m_segment = std::move(made);
  return true;
}

void SharedImage::wait_for_last_put() {
  if (!m_put_pending) return;
  Display* display = m_segment->display;
  const int completion = probe(display).completion_event;
  const auto until = std::chrono::steady_clock::now() + kPutWait;
  for (;;) {
    // Anything Xlib has read from the server since the put (GDK's loop may have taken the event
    // itself), else the event, in Xlib's queue or on the socket (read without blocking).
    XEvent event;
    if (LastKnownRequestProcessed(display) >= m_put_serial ||
        XCheckTypedWindowEvent(display, m_put_drawable, completion, &event)) {
      m_put_pending = false;
      return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    poll(&socket, 1, static_cast<int>(left.count()) + 1);
  }
  // The event is late or lost: a round trip shows the server is past the put.
  XSync(display, False);
  m_put_pending = false;
}

bool SharedImage::fits(Display* display, int depth, int width, int height) const {
  return m_segment && m_segment->display == display && m_segment->depth == depth &&
         m_segment->image->width >= width && m_segment->image->height >= height;
}

void SharedImage::read(std::uint32_t* pixels, std::size_t stride, const win::RECT& area) const {
  if (!m_segment) return;
  const XImage* image = m_segment->image;
  const auto* segment_pixels = reinterpret_cast<const std::uint32_t*>(image->data);
  const std::size_t segment_stride = static_cast<std::size_t>(image->bytes_per_line) / 4;
  const auto row_bytes = static_cast<std::size_t>(width_of(area)) * 4;
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(pixels + static_cast<std::size_t>(y) * stride + area.left,
                segment_pixels + static_cast<std::size_t>(y) * segment_stride + area.left, row_bytes);
  }
}

bool SharedImage::put(Display* display, unsigned long drawable, GC gc, int depth, const std::uint32_t* pixels,
                      int width, int height, const win::RECT& area) {
  std::uint8_t lowest_alpha = 0;
  if (!fill(display, depth, pixels, width, height, area, lowest_alpha)) return false;
  send(drawable, gc, area);
  return true;
}

bool SharedImage::fill(Display* display, int depth, const std::uint32_t* pixels, int width, int height,
                       const win::RECT& area, std::uint8_t& lowest_alpha) {
  if (!g_allowed || probe(display).support != Support::Usable) return false;
  if (m_segment && m_segment->display == display) wait_for_last_put();
  if (!ensure(display, depth, width, height)) {
    mark_unusable(display);
    return false;
  }
  XImage* image = m_segment->image;
  lowest_alpha = copy_area_seeing_alpha(pixels, static_cast<std::size_t>(width),
                                        reinterpret_cast<std::uint32_t*>(image->data),
                                        static_cast<std::size_t>(image->bytes_per_line) / 4, area);
  return true;
}

void SharedImage::send(unsigned long drawable, GC gc, const win::RECT& area) { send(drawable, gc, {&area, 1}); }

void SharedImage::send(unsigned long drawable, GC gc, std::span<const win::RECT> areas) {
  if (areas.empty()) return;
  Display* display = m_segment->display;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const win::RECT& area = areas[i];
    const bool last = i + 1 == areas.size();
    if (last) m_put_serial = NextRequest(display);
    XShmPutImage(display, drawable, gc, m_segment->image, area.left, area.top, area.left, area.top,
                 static_cast<unsigned>(width_of(area)), static_cast<unsigned>(height_of(area)), last ? True : False);
  }
  m_put_drawable = drawable;
  m_put_pending = true;
  XFlush(display);
}

}  // namespace display

/*
 * Checks, through the application's xcb connection, whether a window's visual stores pixels
 * exactly as QImage::Format_RGB32 does. If it does, ForWindow builds a presenter that holds a
 * graphics context and the largest pixel payload one request may carry. Put then copies a clipped
 * rectangle of an RGB32 image into the window in strips of whole rows, each strip small enough for
 * one PutImage request, and flushes them. The destructor frees the graphics context.
 */
#include "widgets/X11Presenter.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace orve {
namespace {

// Frees an xcb reply at scope's end.
template <typename T>
struct Reply {
  T* data;
  // Takes a reply that xcb allocated with malloc. A null reply, which a failed request gives, is
  // held too, and freeing it does nothing.
  explicit Reply(T* d) : data(d) {}
  ~Reply() { std::free(data); }
  // Copying is deleted so that each reply is freed once.
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  T* operator->() const { return data; }
  explicit operator bool() const { return data != nullptr; }
};

// Walks every screen's allowed depths for the visual with this id and reports, through `depth`,
// the depth that lists it. It returns null when no screen has the visual, and `depth` is then left
// unchanged.
xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id, uint8_t& depth) {
  for (auto screens = xcb_setup_roots_iterator(setup); screens.rem != 0; xcb_screen_next(&screens)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem != 0; xcb_depth_next(&depths)) {
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0; xcb_visualtype_next(&visuals)) {
        if (visuals.data->visual_id == id) {
          depth = depths.data->depth;
          return visuals.data;
        }
      }
    }
  }
  return nullptr;
}

// Whether a Z-pixmap of this depth holds each pixel as an RGB32 image does:
// 32 bits in the host's byte order, red, green and blue in its low three bytes.
bool LaidOutAsRgb32(const xcb_setup_t* setup, const xcb_visualtype_t& visual, uint8_t depth) {
  const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  // The server's image byte order must match the host's, or the 32-bit words copied from the image
  // would arrive byte-swapped.
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsbFirst) return false;
  if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR || visual.red_mask != 0xff0000u || visual.green_mask != 0xff00u ||
      visual.blue_mask != 0xffu) {
    return false;
  }
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0; xcb_format_next(&formats)) {
    // The first pixmap format of this depth decides: 32 bits per pixel and 32-bit scanline padding
    // let rows of width*4 bytes go out unpadded. A depth with no format is refused.
    if (formats.data->depth == depth) return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
  }
  return false;
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::ForWindow(uint32_t window) {
  const auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 == nullptr ? nullptr : x11->connection();
  if (connection == nullptr || window == 0) return nullptr;
  // A failed attributes request gives a null reply, and then there is no presenter.
  const Reply attributes(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  if (!attributes) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  uint8_t depth = 0;
  const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual, depth);
  if (visual == nullptr || !LaidOutAsRgb32(setup, *visual, depth)) return nullptr;
  // In four-byte units; BIG-REQUESTS, where the server has it, raises it.
  const uint32_t maxRequestBytes = xcb_get_maximum_request_length(connection) * 4;
  // A PutImage request has a 24-byte fixed part; the rest of the request is pixel data.
  constexpr uint32_t kHeaderBytes = 24;
  // Unless more than one pixel's bytes fit after the header, no image could be sent.
  if (maxRequestBytes <= kHeaderBytes + 4) return nullptr;
  const xcb_gcontext_t context = xcb_generate_id(connection);
  // No exposures: a copy into a covered part is simply lost, and the
  // toolkit repaints it when it shows again.
  const uint32_t noExposures = 0;
  xcb_create_gc(connection, context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  // Only the payload limit is stored, so Put divides it by a row's bytes.
  return std::unique_ptr<X11Presenter>(new X11Presenter(connection, window, depth, context, maxRequestBytes - kHeaderBytes));
}

X11Presenter::X11Presenter(void* connection, uint32_t window, uint8_t depth, uint32_t context, uint32_t maxRequestBytes)
    : connection_(connection), window_(window), depth_(depth), context_(context), maxRequestBytes_(maxRequestBytes) {}

X11Presenter::~X11Presenter() {
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  xcb_free_gc(connection, context_);
  xcb_flush(connection);
}

void X11Presenter::Put(const QImage& image, const QRect& rect) {
  const QRect area = rect & image.rect();
  // Only RGB32 is accepted, because the window's layout was checked against that format alone.
  if (area.isEmpty() || image.format() != QImage::Format_RGB32) return;
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  const auto width = static_cast<uint32_t>(area.width());
  if (width * 4 > maxRequestBytes_) return;  // wider than any request the server takes
  // For example, a 262120-byte payload and an 800-pixel-wide area (3200 bytes a row) give 81 rows
  // per request.
  const int rowsPerRequest = static_cast<int>(maxRequestBytes_ / (width * 4));
  for (int top = area.top(); top <= area.bottom(); top += rowsPerRequest) {
    // The last strip takes what is left: 200 rows at 81 per strip go as 81, 81 and 38.
    const int rows = std::min(rowsPerRequest, area.bottom() + 1 - top);
    // rows_ is reused across calls, so its capacity grows to the largest strip and stays there.
    rows_.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y) {
      // Only the area's columns of each scanline are copied, packed tightly, since the image's
      // rows may be wider than the area.
      std::memcpy(rows_.data() + static_cast<size_t>(y) * width,
                  reinterpret_cast<const uint32_t*>(image.constScanLine(top + y)) + area.left(), width * 4);
    }
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, context_, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), static_cast<int16_t>(area.left()), static_cast<int16_t>(top), 0, depth_,
                  static_cast<uint32_t>(rows_.size() * 4), reinterpret_cast<const uint8_t*>(rows_.data()));
  }
  // A single flush after all the strips sends them together.
  xcb_flush(connection);
}

}  // namespace orve

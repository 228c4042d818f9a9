#pragma once
// Copies rectangles of an image straight into one X window, past the
// toolkit's backing store: for a surface redrawn many times a second, the
// toolkit's repaint (its paint event, its copy into the window's backing
// store, the flush) costs several times what the copy itself does.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

namespace orve {

class X11Presenter {
 public:
  // A presenter for the X window `window` of the application's X
  // connection; null when the platform is not X11 or the window's pixels
  // are not laid out as an RGB32 image's on this machine (then the caller
  // goes through the toolkit).
  static std::unique_ptr<X11Presenter> ForWindow(uint32_t window);

  uint32_t Window() const { return window_; }
  // Puts `rect` (in `image`'s pixels) of an RGB32 image of the window's
  // size at the same place in the window, and sends it on.
  void Put(const QImage& image, const QRect& rect);

  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;
  ~X11Presenter();

 private:
  X11Presenter(void* connection, uint32_t window, uint8_t depth, uint32_t context, uint32_t maxRequestBytes);

  void* connection_;  // xcb_connection_t, kept out of this header
  uint32_t window_;
  uint8_t depth_;
  uint32_t context_;  // the graphics context the copies go through
  uint32_t maxRequestBytes_;
  std::vector<uint32_t> rows_;  // the rectangle's rows, packed as the request needs them
};

}  // namespace orve

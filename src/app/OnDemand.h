#pragma once
// A window made the first time something asks for it. Most sessions never
// open the settings, the bases or the small dialogs; made at start they
// cost every start its time and the whole session their memory.

#include <functional>
#include <utility>

namespace orve {

template <class Window>
class OnDemand {
 public:
  // How the window is made and connected; nothing is made before this.
  void SetMaker(std::function<Window*()> make) { make_ = std::move(make); }
  // The window, made now when it was not yet; nullptr before SetMaker and
  // after Forget.
  Window* Get() {
    if (window_ == nullptr && make_) window_ = make_();
    return window_;
  }
  // The window when it has been made; never makes it.
  Window* IfMade() const { return window_; }
  // Forgotten and not made again; whoever owns the window deletes it.
  void Forget() {
    window_ = nullptr;
    make_ = nullptr;
  }

 private:
  std::function<Window*()> make_;
  Window* window_ = nullptr;
};

}  // namespace orve

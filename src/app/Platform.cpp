#include "app/Platform.h"

#include <QByteArray>

namespace orve {

void ChoosePlatformDefaults() {
  // Under Wayland clients cannot place their windows, so docking could not
  // work; run on XWayland unless the user chose a platform.
  if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  // Our windows repaint small pieces often (the display 33 times a second).
  // Through X shared memory each repaint of the same place first waits for
  // the server to be done with the last one; a local X server takes pieces
  // this small through its socket for less (bench/app/bench_display).
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace orve

#pragma once
// The environment of a benchmark that runs the whole player in its own
// process: a fresh program folder, the null output, offscreen unless a
// display was chosen, and the program's own platform defaults.

#include <QTemporaryDir>

#include "app/Platform.h"

namespace orve::bench {

// Call before the application object is made; `home` must outlive it.
inline void PrepareWholePlayer(const QTemporaryDir& home) {
  qputenv("ORVE_HOME", home.path().toUtf8());
  qputenv("ORVE_AUDIO_OUTPUT", "null");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ChoosePlatformDefaults();  // as the program starts
}

}  // namespace orve::bench

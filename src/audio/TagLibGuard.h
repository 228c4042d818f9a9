#pragma once
// Whether a file may be handed to TagLib: a regular file (a pipe or device
// would hold it for ever) whose ID3v2 and ASF headers give it no cause to
// inflate or loop beyond measure.

#include <string>

#include "audio/AsfGuard.h"
#include "audio/Id3Guard.h"
#include "audio/RegularFile.h"

namespace orve::audio {

inline bool TagLibMayRead(const std::string& path) {
  return IsRegularFile(path) && !HasInflatingFrame(path) && !HasMalformedAsfHeader(path);
}

}  // namespace orve::audio

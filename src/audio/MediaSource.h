#pragma once
// What a local path plays from: a CD track's path (CdTrackPath.h) is read
// from its disc, anything else is decoded as a file.

#include <memory>
#include <string>

#include "audio/Decoder.h"
#include "audio/Source.h"

namespace orve::audio {

// Nullptr when the path holds no playable audio; `error` then says why.
std::unique_ptr<Source> OpenMediaSource(const std::string& path, Decoder::Output output, std::string& error);

}  // namespace orve::audio

/*
 * Opens a local path's audio: CD track paths read from their disc, any other path through the file
 * decoder.
 */
#include "audio/MediaSource.h"

#include "audio/CdTrack.h"
#include "audio/CdTrackPath.h"

namespace orve::audio {

std::unique_ptr<Source> OpenMediaSource(const std::string& path, Decoder::Output output, std::string& error) {
  if (IsCdTrackPath(path)) return CdTrack::Open(path, output, error);
  return Decoder::Open(path, output, error);
}

}  // namespace orve::audio

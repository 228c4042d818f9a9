#pragma once
// Audio CD tracks are named "<disc>/TrackNN.cda", where <disc> is a drive's
// block device (/dev/sr0) or a disc image (album.cue): the names a disc's
// tracks have on Windows, under the disc they are read from, so a playlist
// keeps them across runs. "Track" and ".cda" in any letter case; NN is two
// digits from 01.

#include <optional>
#include <string>

namespace orve::audio {

struct CdTrackPath {
  std::string disc;  // the device or image, as written in the path
  int track = 0;     // 1..99
};

// The disc and track of a CD track's path; nothing for any other path.
std::optional<CdTrackPath> SplitCdTrackPath(const std::string& path);

inline bool IsCdTrackPath(const std::string& path) { return SplitCdTrackPath(path).has_value(); }

// The path names a CD track, and its drive or image is there: a stat, the
// disc itself is not read (a drive may take seconds to answer).
bool IsCdTrackOfPresentDisc(const std::string& path);

// The path of a disc's track `track` (1..99): "<disc>/TrackNN.cda".
std::string CdTrackPathOf(const std::string& disc, int track);

}  // namespace orve::audio

#pragma once
// What the open dialog offers of audio CDs: the drives libcdio finds, and
// the audio tracks on a disc (a drive's or an image's). Reading a drive's
// table of contents can take seconds while the disc spins up, so both are
// meant for a worker thread.

#include <mutex>
#include <string>
#include <vector>

// libcdio's own name, declared as its headers do (they stay out of ours).
typedef struct _CdIo CdIo_t;

namespace orve::audio {

// The drives' block devices (/dev/sr0 ...).
std::vector<std::string> CdDrives();

// Why a disc was not read, for a message in the user's words.
enum class CdProblem {
  kNone,
  kMissing,     // no such file or device
  kNotADisc,    // neither a block device nor an image file
  kUnreadable,  // libcdio does not open it (an image without its data)
  kNoTracks,    // no disc in the drive, or no tracks on it
  kNoAudio,     // only data tracks
};

struct CdContents {
  std::vector<int> audioTracks;  // the audio tracks' numbers, in order
  CdProblem problem = CdProblem::kNone;
  std::string error;  // the reason in detail; empty when the disc was read
};
CdContents ReadCdContents(const std::string& disc);

// libcdio opened on a block device, or on an image file by its extension
// (.cue, .bin, .toc, .nrg). Nullptr for anything else, or when it does not
// open; `error` (and `problem`) then say why. cdio_destroy frees it.
CdIo_t* OpenCdDisc(const std::string& disc, std::string& error, CdProblem* problem = nullptr);

// Held while libcdio opens a disc or a drive's audio: it sets itself up on
// first use and parses cue sheets with strtok, neither safe on two threads
// at once (three tracks of one image opened together misread their sheet).
std::mutex& LibcdioOpening();

// "NN" of a track's number, as track paths and messages write it.
std::string CdTrackNumber(int track);

}  // namespace orve::audio

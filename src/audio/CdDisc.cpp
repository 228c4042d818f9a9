#include "audio/CdDisc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

extern "C" {
#include <cdio/cdio.h>
#include <cdio/logging.h>
}

namespace orve::audio {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The image driver by the file's extension; DRIVER_UNKNOWN for other files.
driver_id_t ImageDriver(const std::string& disc) {
  const size_t dot = disc.rfind('.');
  const size_t slash = disc.rfind('/');
  const bool named = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string ext = named ? Lower(disc.substr(dot)) : std::string();
  if (ext == ".cue" || ext == ".bin") return DRIVER_BINCUE;
  if (ext == ".toc") return DRIVER_CDRDAO;
  if (ext == ".nrg") return DRIVER_NRG;
  return DRIVER_UNKNOWN;
}

// libcdio warns on stderr about what it tries and drops; failures reach the caller.
void QuietLibcdio() {
  static std::once_flag quiet;
  std::call_once(quiet, [] { cdio_loglevel_default = CDIO_LOG_ERROR; });
}

}  // namespace

std::mutex& LibcdioOpening() {
  static std::mutex opening;
  return opening;
}

std::string CdTrackNumber(int track) {
  char name[12];  // any int fits
  std::snprintf(name, sizeof name, "%02d", track);
  return name;
}

// Only a block device or an image file is handed to libcdio: a folder or a
// file of another kind is refused here, without a driver probing it.
CdIo_t* OpenCdDisc(const std::string& disc, std::string& error, CdProblem* problem) {
  QuietLibcdio();
  CdProblem ignored = CdProblem::kNone;
  CdProblem& why = problem != nullptr ? *problem : ignored;
  struct stat st {};
  if (::stat(disc.c_str(), &st) != 0) {
    error = disc + ": no such disc or drive (" + std::strerror(errno) + ")";
    why = CdProblem::kMissing;
    return nullptr;
  }
  driver_id_t driver = DRIVER_UNKNOWN;
  if (S_ISBLK(st.st_mode)) {
    driver = DRIVER_DEVICE;
  } else if (S_ISREG(st.st_mode)) {
    driver = ImageDriver(disc);
  }
  if (driver == DRIVER_UNKNOWN) {
    error = disc + ": not a CD drive or a disc image (.cue, .bin, .toc, .nrg)";
    why = CdProblem::kNotADisc;
    return nullptr;
  }
  CdIo_t* cdio = nullptr;
  {
    const std::lock_guard<std::mutex> lock(LibcdioOpening());
    cdio = cdio_open(disc.c_str(), driver);
  }
  if (cdio == nullptr) {
    // libcdio reads a cue sheet's BIN by the sheet's own name (album.cue, album.bin).
    error = disc + (driver == DRIVER_DEVICE ? ": the CD drive does not open"
                                            : ": not a readable disc image (or its .bin is not beside it under its name)");
    why = CdProblem::kUnreadable;
  }
  return cdio;
}

std::vector<std::string> CdDrives() {
  QuietLibcdio();
  std::vector<std::string> drives;
  char** list = nullptr;
  {
    const std::lock_guard<std::mutex> lock(LibcdioOpening());
    list = cdio_get_devices(DRIVER_DEVICE);
  }
  for (char** d = list; d != nullptr && *d != nullptr; ++d) {
    struct stat st {};
    // Only block devices: libcdio's list may hold names of drives that are gone.
    if (::stat(*d, &st) == 0 && S_ISBLK(st.st_mode)) drives.emplace_back(*d);
  }
  cdio_free_device_list(list);
  std::sort(drives.begin(), drives.end());
  drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
  return drives;
}

CdContents ReadCdContents(const std::string& disc) {
  CdContents contents;
  CdIo_t* cdio = OpenCdDisc(disc, contents.error, &contents.problem);
  if (cdio == nullptr) return contents;
  const track_t first = cdio_get_first_track_num(cdio);
  const track_t count = cdio_get_num_tracks(cdio);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
    contents.error = disc + ": no disc in the drive, or the disc has no tracks";
    contents.problem = CdProblem::kNoTracks;
  } else {
    for (int t = first; t < first + count; ++t) {
      if (cdio_get_track_format(cdio, static_cast<track_t>(t)) == TRACK_FORMAT_AUDIO) contents.audioTracks.push_back(t);
    }
    if (contents.audioTracks.empty()) {
      contents.error = disc + ": the disc has no audio tracks";
      contents.problem = CdProblem::kNoAudio;
    }
  }
  cdio_destroy(cdio);
  return contents;
}

}  // namespace orve::audio

// Opening a CD track with libcdio, reading it through cdio-paranoia.
#include "audio/CdTrack.h"

#include <algorithm>
#include <cstring>

#include "audio/CdDisc.h"
#include "audio/CdTrackPath.h"

extern "C" {
#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
}

namespace orve::audio {
namespace {

// A sector paranoia cannot mend after this many reads is given as it came
// (skipping never stalls the track on a bad spot of the disc).
constexpr int kMaxRetries = 20;

}  // namespace

// The disc, the track and paranoia are opened in that order, each step needing the one before; on
// any failure the returned null lets the destructor release whatever was already opened, and
// `error` holds the reason.
std::unique_ptr<CdTrack> CdTrack::Open(const std::string& path, Decoder::Output output, std::string& error) {
  const std::optional<CdTrackPath> where = SplitCdTrackPath(path);
  if (!where) {
    error = path + ": not a CD track";
    return nullptr;
  }
  std::unique_ptr<CdTrack> t(new CdTrack());
  t->output_ = output;
  if (!t->OpenDisc(where->disc, error) || !t->FindTrack(path, where->track, error) ||
      !t->OpenParanoia(path, error)) {
    return nullptr;
  }
  return t;
}

// Released in reverse order of opening; the drive is closed without destroying cdio_, which is
// destroyed on its own last.
CdTrack::~CdTrack() {
  if (paranoia_ != nullptr) cdio_paranoia_free(paranoia_);
  if (drive_ != nullptr) cdio_cddap_close_no_free_cdio(drive_);
  if (cdio_ != nullptr) cdio_destroy(cdio_);
}

bool CdTrack::OpenDisc(const std::string& disc, std::string& error) {
  cdio_ = OpenCdDisc(disc, error);
  return cdio_ != nullptr;
}

bool CdTrack::FindTrack(const std::string& path, int track, std::string& error) {
  const track_t first = cdio_get_first_track_num(cdio_);
  const track_t count = cdio_get_num_tracks(cdio_);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
    error = path + ": no disc in the drive, or the disc has no tracks";
    return false;
  }
  // Valid numbers run from first to first + count - 1: with first 1 and count 12, track 13 is
  // refused and the message names tracks 01 to 12.
  if (track < first || track >= first + count) {
    error = path + ": no track " + CdTrackNumber(track) + " (the disc has tracks " + CdTrackNumber(first) + " to " +
            CdTrackNumber(first + count - 1) + ")";
    return false;
  }
  const auto t = static_cast<track_t>(track);
  if (cdio_get_track_format(cdio_, t) != TRACK_FORMAT_AUDIO) {
    error = path + ": track " + CdTrackNumber(track) + " is a data track, not audio";
    return false;
  }
  const lsn_t begin = cdio_get_track_lsn(cdio_, t);
  const lsn_t last = cdio_get_track_last_lsn(cdio_, t);
  if (begin == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < begin) {
    error = path + ": the disc's table of contents has no place for track " + CdTrackNumber(track);
    return false;
  }
  firstSector_ = begin;
  // The last sector is inclusive: sectors 100 to 199 are 100 sectors, times kFramesPerSector
  // frames; widened to 64 bits before the product.
  length_ = (int64_t{last} - begin + 1) * kFramesPerSector;
  return true;
}

bool CdTrack::OpenParanoia(const std::string& path, std::string& error) {
  // Identifying the drive and opening its audio are libcdio setup, so they are serialised with
  // every other opening through the shared mutex.
  const std::lock_guard<std::mutex> lock(LibcdioOpening());
  drive_ = cdio_cddap_identify_cdio(cdio_, CDDA_MESSAGE_FORGETIT, nullptr);
  if (drive_ == nullptr) {
    error = path + ": the disc cannot be read as audio";
    return false;
  }
  cdio_cddap_verbose_set(drive_, CDDA_MESSAGE_FORGETIT, CDDA_MESSAGE_FORGETIT);
  if (cdio_cddap_open(drive_) != 0) {
    error = path + ": the disc's audio does not open";
    return false;
  }
  paranoia_ = cdio_paranoia_init(drive_);
  if (paranoia_ == nullptr) {
    error = "out of memory";
    return false;
  }
  // Full checking but without never-skip, so kMaxRetries can give up on a sector instead of
  // retrying forever.
  cdio_paranoia_modeset(paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
  // Puts the track at frame 0 with no sector loaded, so the first Read fills one.
  return Seek(0);
}

// The sector position_ lies in; paranoia reads on from its last seek.
bool CdTrack::FillSector() {
  const int16_t* data = cdio_paranoia_read_limited(paranoia_, nullptr, kMaxRetries);
  if (data == nullptr) return false;
  std::memcpy(sector_.data(), data, sizeof sector_);
  // After a seek into the middle of a sector this skips the frames before the target; in
  // sequential reading position_ is on a sector boundary and the offset is 0.
  sectorOffset_ = static_cast<int>(position_ % kFramesPerSector);
  return true;
}

int CdTrack::Read(void* out, int frames) {
  int done = 0;
  while (done < frames && position_ < length_) {
    // An offset of kFramesPerSector means the loaded sector is used up, or none is loaded since
    // the last seek.
    if (sectorOffset_ >= kFramesPerSector && !FillSector()) {
      length_ = position_;  // the rest cannot be read: the track ends here
      break;
    }
    const int n = std::min(frames - done, kFramesPerSector - sectorOffset_);
    // Frames are stereo 16-bit, two samples each, hence the factor of 2 here and in the copy.
    const int16_t* from = sector_.data() + 2 * sectorOffset_;
    if (output_ == Decoder::Output::kS16) {
      std::memcpy(static_cast<int16_t*>(out) + 2 * done, from, static_cast<size_t>(n) * 2 * sizeof(int16_t));
    } else {
      float* to = static_cast<float*>(out) + 2 * done;
      // 16-bit samples scaled to -1 up to just under 1.
      for (int i = 0; i < 2 * n; ++i) to[i] = from[i] * (1.0f / 32768.0f);
    }
    sectorOffset_ += n;
    position_ += n;
    done += n;
  }
  return done;
}

// Sample-exact: paranoia moves to the frame's sector, and Read skips the
// frames before it there.
bool CdTrack::Seek(int64_t frame) {
  // A frame past the end lands on length_, where Read returns 0 at once.
  const int64_t target = std::clamp<int64_t>(frame, 0, length_);
  const auto sector = static_cast<int32_t>(firstSector_ + target / kFramesPerSector);
  if (cdio_paranoia_seek(paranoia_, sector, SEEK_SET) < 0) return false;
  position_ = target;
  sectorOffset_ = kFramesPerSector;  // nothing of the new sector read yet
  return true;
}

bool DeferredCdTrack::Open() {
  // Only the first call tries the disc; later calls answer from the stored state, so a failed disc
  // is not retried on every Read.
  const int state = state_.load(std::memory_order_relaxed);
  if (state != kNotTried) return state == kOpen;
  std::string error;
  track_ = CdTrack::Open(path_, output_, error);
  if (track_ == nullptr) {
    error_ = error;
    // A length of 0 and kFailed make Ended report true, so the player moves on.
    length_.store(0, std::memory_order_release);
    state_.store(kFailed, std::memory_order_release);
    return false;
  }
  const int64_t wanted = position_.load(std::memory_order_relaxed);  // a seek asked before
  // A seek stored before opening is applied now; if that seek fails, the track plays from its
  // start.
  if (wanted > 0 && !track_->Seek(wanted)) track_->Seek(0);
  position_.store(track_->Position(), std::memory_order_release);
  length_.store(track_->LengthFrames(), std::memory_order_release);
  state_.store(kOpen, std::memory_order_release);
  return true;
}

bool DeferredCdTrack::Ended() const { return state_.load(std::memory_order_acquire) == kFailed || Source::Ended(); }

int DeferredCdTrack::Read(void* out, int frames) {
  if (!Open()) return 0;
  const int n = track_->Read(out, frames);
  position_.store(track_->Position(), std::memory_order_release);
  length_.store(track_->LengthFrames(), std::memory_order_release);  // shorter past a sector that cannot be read
  return n;
}

bool DeferredCdTrack::Seek(int64_t frame) {
  // Before the first try a seek only records the frame, and Open applies it.
  if (state_.load(std::memory_order_relaxed) == kNotTried) {
    // Kept for the opening: a seek must not be what waits for the disc.
    if (frame < 0) return false;
    position_.store(frame, std::memory_order_release);
    return true;
  }
  if (!Open()) return false;
  const bool done = track_->Seek(frame);
  position_.store(track_->Position(), std::memory_order_release);
  return done;
}

std::string DeferredCdTrack::OpenError() const {
  // error_ is written before the release store of kFailed, so reading it after this acquire sees
  // the whole text.
  return state_.load(std::memory_order_acquire) == kFailed ? error_ : std::string();
}

}  // namespace orve::audio

#pragma once
// One track of an audio CD, from a drive or a disc image (.cue/.bin, .toc,
// .nrg), as a Source: 44100 Hz, 16-bit stereo, 588 frames per 2352-byte
// sector, so its length is exact and a seek lands on any frame. Read
// through cdio-paranoia, which re-reads and matches overlapping reads to
// mend what a scratched disc or a drive's jitter spoils; images go the same
// way (libcdio's image drivers serve paranoia's reads like a drive).
//
// Not thread-safe, like Decoder: one thread at a time. Opening a drive can
// take seconds while the disc spins up (an image opens at once), so a drive's
// tracks are best opened and measured on a worker.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/Decoder.h"
#include "audio/Source.h"

// libcdio's own names, declared as its headers do (they stay out of ours:
// they define macros such as cdda_open and paranoia_read).
typedef struct _CdIo CdIo_t;
typedef struct cdrom_drive_s cdrom_drive_t;
typedef struct cdrom_paranoia_s cdrom_paranoia_t;

namespace orve::audio {

class CdTrack final : public Source {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kFramesPerSector = 588;

  // `path` is a CD track's path (CdTrackPath.h). Nullptr when the disc cannot
  // be opened, or has no such track, or the track is not audio; `error` then
  // says why.
  static std::unique_ptr<CdTrack> Open(const std::string& path, Decoder::Output output, std::string& error);
  ~CdTrack() override;
  CdTrack(const CdTrack&) = delete;
  CdTrack& operator=(const CdTrack&) = delete;

  int Rate() const override { return kRate; }
  int Channels() const override { return 2; }
  // Sectors x 588; shorter when a sector could not be read: the track ends there.
  int64_t LengthFrames() const override { return length_; }
  int64_t Position() const override { return position_; }
  bool Ended() const override { return position_ >= length_; }
  int Read(void* out, int frames) override;
  bool Seek(int64_t frame) override;

 private:
  CdTrack() = default;
  bool OpenDisc(const std::string& disc, std::string& error);
  bool FindTrack(const std::string& path, int track, std::string& error);
  bool OpenParanoia(const std::string& path, std::string& error);
  bool FillSector();

  Decoder::Output output_ = Decoder::Output::kFloat;
  CdIo_t* cdio_ = nullptr;
  cdrom_drive_t* drive_ = nullptr;
  cdrom_paranoia_t* paranoia_ = nullptr;
  int32_t firstSector_ = 0;  // the track's first sector on the disc
  int64_t length_ = 0;       // frames
  int64_t position_ = 0;     // frame of the next frame read
  std::array<int16_t, 2 * kFramesPerSector> sector_{};  // the sector position_ lies in
  int sectorOffset_ = kFramesPerSector;  // frames of sector_ already read
};

// A CD track to play, opened on its first Read, on the channel's decoder
// thread: a drive's disc spinning up keeps that thread for the seconds it
// takes, never the UI thread that started it. Its length is unknown (-1)
// until then; a track that does not open ends at once with nothing read and
// says why (OpenError).
//
// Threads: as a Source; LengthFrames, Position and OpenError may also be
// asked from another thread while the decoder thread reads.
class DeferredCdTrack final : public Source {
 public:
  DeferredCdTrack(std::string path, Decoder::Output output) : path_(std::move(path)), output_(output) {}

  int Rate() const override { return CdTrack::kRate; }
  int Channels() const override { return 2; }
  int64_t LengthFrames() const override { return length_.load(std::memory_order_acquire); }
  int64_t Position() const override { return position_.load(std::memory_order_acquire); }
  bool Ended() const override;
  int Read(void* out, int frames) override;
  bool Seek(int64_t frame) override;
  bool MayBlock() const override { return true; }
  std::string OpenError() const override;

 private:
  enum State { kNotTried, kOpen, kFailed };
  bool Open();  // on the first Read or Seek

  const std::string path_;
  const Decoder::Output output_;
  std::unique_ptr<CdTrack> track_;
  std::string error_;  // written before state_ says kFailed
  std::atomic<int> state_{kNotTried};
  std::atomic<int64_t> length_{-1};
  std::atomic<int64_t> position_{0};
};

}  // namespace orve::audio

// Library: the channel operations and the data of the sound heard now.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioLibrary.h"
#include "audio/LibraryImpl.h"

namespace orve::audio {
namespace {

constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 1'000'000;
// 512 stereo frames give 1024 samples, which is 2048 bytes from GetWave.
constexpr int kWaveFrames = 512;

// The sound heard now. A paused or stopped channel keeps its last sound;
// one that plays but gets nothing (a stream run dry) is silent.
bool SoundNow(const Channel& ch, uint64_t heard, float* stereo, int frames) {
  const ActiveState state = ch.State(heard);
  // Passed as true for every state except paused and stopped.
  const bool silenceAfter = state != ActiveState::kPaused && state != ActiveState::kStopped;
  return ch.History().FramesEndingAt(heard, stereo, frames, silenceAfter);
}

// A file with lying sizes can claim more frames than bytes can count.
int64_t FramesToBytes(int64_t frames, int bytesPerFrame) {
  int64_t bytes = 0;
  // On overflow the result is the largest multiple of bytesPerFrame that fits; with 4 that is
  // INT64_MAX / 4 * 4.
  if (__builtin_mul_overflow(frames, int64_t{bytesPerFrame}, &bytes)) return INT64_MAX / bytesPerFrame * bytesPerFrame;
  return bytes;
}

}  // namespace

bool Library::Play(Handle h) {
  impl_->CollectRetired();
  Channel* ch = impl_->ChannelOf(h);
  // Fails when the mixer does not take the channel; only then is the channel told to play.
  if (ch == nullptr || !impl_->Mix().Add(ch)) return false;
  ch->Play();
  return true;
}

bool Library::PlayAfter(Handle next, Handle previous) {
  Channel* ch = impl_->ChannelOf(next);
  const Channel* before = previous == kNoHandle ? nullptr : impl_->ChannelOf(previous);
  // Refuses when a given previous handle does not exist, or when a channel would follow itself.
  // kNoHandle as previous passes null.
  if (ch == nullptr || (previous != kNoHandle && before == nullptr) || before == ch) return false;
  ch->StartAfter(before);
  return Play(next);
}

bool Library::Pause(Handle h) {
  Channel* ch = impl_->ChannelOf(h);
  if (ch == nullptr) return false;
  ch->Pause();
  return true;
}

bool Library::Stop(Handle h) {
  Channel* ch = impl_->ChannelOf(h);
  if (ch == nullptr) return false;
  ch->Stop();
  return true;
}

ActiveState Library::IsActive(Handle h) const {
  const Stream* s = impl_->Find(h);
  if (s == nullptr) return ActiveState::kStopped;
  // A decoder-only stream counts as playing until its decoder has ended.
  if (s->decoder != nullptr) return s->decoder->Ended() ? ActiveState::kStopped : ActiveState::kPlaying;
  s->channel->CollectRetired();
  return s->channel->State(impl_->Mix().HeardFrame());
}

int64_t Library::Position(Handle h) const {
  const Stream* s = impl_->Find(h);
  if (s == nullptr) return -1;
  if (s->net != nullptr) return 0;  // a live stream has no place to show
  const int64_t frames = s->decoder != nullptr ? s->decoder->Position()
                                               : s->channel->Position(impl_->Mix().HeardFrame());
  return FramesToBytes(frames, s->BytesPerFrame());
}

int64_t Library::Length(Handle h) const {
  const Stream* s = impl_->Find(h);
  if (s == nullptr) return -1;
  if (s->net != nullptr) return 0;
  const int64_t frames = s->decoder != nullptr ? s->decoder->LengthFrames() : s->channel->Length();
  return frames < 0 ? -1 : FramesToBytes(frames, s->BytesPerFrame());
}

bool Library::SetPosition(Handle h, int64_t bytes) {
  Stream* s = impl_->Find(h);
  if (s == nullptr || bytes < 0) return false;
  // Bytes are rounded down to whole frames: with 4 bytes per frame, 10 bytes is frame 2.
  const int64_t frame = bytes / s->BytesPerFrame();
  const int64_t length = Length(h);  // -1 while unknown: any place may be asked
  // A place past a known length is refused. While the length is unknown, any place is passed on.
  if (length >= 0 && frame > length / s->BytesPerFrame()) return false;
  if (s->decoder != nullptr) return s->decoder->Seek(frame);
  // A channel seek is reported as done without a result from the channel.
  s->channel->Seek(frame);
  return true;
}

double Library::BytesToSeconds(Handle h, int64_t bytes) const {
  const Stream* s = impl_->Find(h);
  if (s == nullptr || bytes < 0) return -1.0;
  // The partial frame is dropped first: 88202 bytes at 4 bytes per frame and 44100 Hz give 22050
  // frames, which is 0.5 s.
  return static_cast<double>(bytes / s->BytesPerFrame()) / s->rate;
}

int64_t Library::SecondsToBytes(Handle h, double seconds) const {
  const Stream* s = impl_->Find(h);
  // Written as !(>= 0) so that NaN is refused as well.
  if (s == nullptr || !(seconds >= 0.0)) return -1;
  return static_cast<int64_t>(std::floor(seconds * s->rate)) * s->BytesPerFrame();
}

// A rate slider can stop anywhere from 0 up: rates below what makes sense
// play at the lowest one instead of being refused with the volume.
bool Library::SetAttributes(Handle h, int frequency, int volume) {
  Channel* ch = impl_->ChannelOf(h);
  if (ch == nullptr || volume < 0 || volume > 100 || frequency < 0) return false;
  // 0 is kept as is and means the channel's own rate, as GetAttributes shows. A request of 50
  // becomes 100.
  if (frequency != 0) frequency = std::clamp(frequency, kMinFrequency, kMaxFrequency);
  // The frequency is set only when it changes. If that fails, the volume is left unchanged too.
  if (frequency != ch->Frequency() && !ch->SetFrequency(frequency)) return false;
  ch->SetVolume(volume);
  return true;
}

bool Library::GetAttributes(Handle h, int& frequency, int& volume) const {
  const Channel* ch = impl_->ChannelOf(h);
  if (ch == nullptr) return false;
  frequency = ch->Frequency() == 0 ? ch->Rate() : ch->Frequency();
  volume = ch->Volume();
  return true;
}


int Library::GetFft(Handle h, float* out, int fftSize) const {
  const Channel* ch = impl_->ChannelOf(h);
  if (ch == nullptr || out == nullptr || (fftSize != 512 && fftSize != 1024)) return -1;
  // Interleaved stereo, so 2 floats per frame.
  std::vector<float> frames(2 * static_cast<size_t>(fftSize));
  if (!SoundNow(*ch, impl_->Mix().HeardFrame(), frames.data(), fftSize)) return -1;
  return impl_->spectrum.Compute(frames.data(), fftSize, out);
}

int Library::GetWave(Handle h, int16_t* out) const {
  const Channel* ch = impl_->ChannelOf(h);
  if (ch == nullptr || out == nullptr) return -1;
  std::vector<float> frames(2 * kWaveFrames);
  if (!SoundNow(*ch, impl_->Mix().HeardFrame(), frames.data(), kWaveFrames)) return -1;
  for (size_t i = 0; i < frames.size(); ++i) {
    // 1.0 scales to 32768 and is clamped to 32767; -1.0 gives -32768.
    out[i] = static_cast<int16_t>(std::clamp(std::lrint(frames[i] * 32768.0f), -32768L, 32767L));
  }
  return static_cast<int>(frames.size() * sizeof(int16_t));
}

int Library::ReadDecoded(Handle h, void* buffer, int bytes) {
  Stream* s = impl_->Find(h);
  if (s == nullptr || s->decoder == nullptr || buffer == nullptr || bytes < 0) return -1;
  // The byte count is rounded down to whole frames, so a partial frame is never written.
  const int frames = s->decoder->Read(buffer, bytes / s->BytesPerFrame());
  return FramesToBytes(frames, s->BytesPerFrame());
}

}  // namespace orve::audio

// Library: lifecycle, configuration, opening and freeing streams, tags.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "audio/AudioLibrary.h"
#include "audio/CdTrack.h"
#include "audio/CdTrackPath.h"
#include "audio/LibraryImpl.h"
#include "audio/MediaSource.h"
#include "audio/NetStream.h"
#include "audio/NullSink.h"
#include "audio/PlaylistUrl.h"
#include "audio/PortAudioSink.h"
#include "audio/TagReader.h"
#include "audio/WavSink.h"

namespace orve::audio {
namespace {

// The upper bound that SetBufferMs clamps to.
constexpr int kMaxBufferMs = 10000;

// Returns null when Open fails, with `error` saying why.
std::unique_ptr<Sink> OpenSink(std::unique_ptr<Sink> sink, std::string& error) {
  if (!sink->Open(error)) return nullptr;
  return sink;
}

// A CD track has no tags, and its size is its audio's (unknown until it opens).
void NoteFile(const std::string& path, const Source& source, Stream& s) {
  if (IsCdTrackPath(path)) {
    const int64_t frames = source.LengthFrames();
    // Size counts 2 bytes per sample, so 44100 stereo frames give 176400 bytes. An unknown length
    // gives -1.
    s.fileSize = frames < 0 ? -1 : frames * 2 * source.Channels();
    return;
  }
  s.tags = ReadTags(path);
  std::error_code ec;
  // The error_code overload does not throw; a missing or unreadable file gives a size of -1.
  const auto size = std::filesystem::file_size(path, ec);
  s.fileSize = ec ? -1 : static_cast<int64_t>(size);
}

}  // namespace

// Only automatic device opening runs on a thread. Output() joins that thread before anything uses
// the sink.
void Library::Impl::StartOpeningOutput(const OutputChoice& choice) {
  if (choice.kind == OutputChoice::Kind::kAuto)
    opener = std::thread([this, choice] { OpenOutput(choice); });
  else
    OpenOutput(choice);
}

Sink& Library::Impl::Output() const {
  // Every use of sink or mixer goes through here, so none of them can see the two while they are
  // still being set.
  if (opener.joinable()) opener.join();
  return *sink;
}

Mixer& Library::Impl::Mix() const {
  Output();
  return *mixer;
}

// However opening goes, sink and mixer are both set when this returns. Any failure, and kNull,
// ends with a NullSink.
void Library::Impl::OpenOutput(const OutputChoice& choice) {
  std::string error;
  switch (choice.kind) {
    case OutputChoice::Kind::kAuto:
      sink = OpenSink(std::make_unique<PortAudioSink>(), error);
      if (sink == nullptr) std::fprintf(stderr, "orve: no sound device (%s); playing silently\n", error.c_str());
      break;
    case OutputChoice::Kind::kWav:
      sink = OpenSink(std::make_unique<WavSink>(choice.wavPath), error);
      if (sink == nullptr) std::fprintf(stderr, "orve: cannot capture to WAV (%s); playing silently\n", error.c_str());
      break;
    case OutputChoice::Kind::kNull:
      break;
  }
  if (sink != nullptr) {
    // The mixer is made from the sink's rate and latency before Start, because Start is handed the
    // mixer. If Start fails, both are replaced below.
    mixer = std::make_unique<Mixer>(sink->Rate(), sink->LatencySeconds());
    if (sink->Start(mixer.get(), error)) return;
    std::fprintf(stderr, "orve: the %s output does not start (%s); playing silently\n", sink->Name(), error.c_str());
  }
  sink = std::make_unique<NullSink>();
  mixer = std::make_unique<Mixer>(sink->Rate(), sink->LatencySeconds());
  sink->Open(error);
  sink->Start(mixer.get(), error);
}

Handle Library::Impl::Add(Stream stream) {
  const Handle h = nextHandle++;
  // After wrapping around, counting restarts at 1 so kNoHandle is never handed out.
  if (nextHandle == kNoHandle) nextHandle = 1;
  streams.emplace(h, std::move(stream));
  return h;
}

Stream* Library::Impl::Find(Handle h) {
  auto it = streams.find(h);
  return it == streams.end() ? nullptr : &it->second;
}

const Stream* Library::Impl::Find(Handle h) const {
  auto it = streams.find(h);
  return it == streams.end() ? nullptr : &it->second;
}

Channel* Library::Impl::ChannelOf(Handle h) const {
  const Stream* s = Find(h);
  return s == nullptr ? nullptr : s->channel.get();
}

void Library::Impl::Retire(std::unique_ptr<Channel> channel) {
  // A channel queued after this one never starts; it lets go of it while
  // the audio thread may still look (retired channels live two more renders).
  for (auto& [handle, s] : streams) {
    // Every other stream's channel drops its reference to this one.
    if (s.channel != nullptr) s.channel->Forget(channel.get());
  }
  channel->Interrupt();  // a network stream stops connecting now
  Mix().Remove(channel.get());
  // The render count at retirement is recorded, so CollectRetired can tell when the audio thread
  // no longer sees the channel.
  retired.push_back({std::move(channel), Mix().Renders()});
}

void Library::Impl::CollectRetired() {
  const uint64_t now = Mix().Renders();
  std::erase_if(retired, [this, now](Retired& r) {
    // A channel retired at render 10 stays until render 12.
    if (now < r.renders + 2) return false;
    // A channel whose destruction may block goes to the reaper. Every other one is destroyed by
    // the erase.
    if (r.channel->MayBlock()) reaper.Take(std::move(r.channel));
    return true;
  });
}

Library::Library(const OutputChoice& output) : impl_(std::make_unique<Impl>()) {
  impl_->StartOpeningOutput(output);
}

Library::~Library() {
  // Stop comes first; only then may channels be destroyed under the audio callback's feet.
  impl_->Output().Stop();  // from here on no callback touches a channel
  for (auto& [h, s] : impl_->streams) {
    // Interrupting all of them before clear() lets the network streams stop together instead of
    // one after another as each is destroyed.
    if (s.channel != nullptr) s.channel->Interrupt();  // network streams all stop at once
  }
  impl_->streams.clear();
  impl_->retired.clear();
}

// Values below 0 become 0; values above 10000 ms become 10000.
void Library::SetBufferMs(int ms) { impl_->bufferMs = std::clamp(ms, 0, kMaxBufferMs); }
void Library::SetUserAgent(const std::string& agent) { impl_->userAgent = agent; }
void Library::SetProxy(const std::string& hostPort) { impl_->proxy = hostPort; }
int Library::BufferMs() const { return impl_->bufferMs; }
std::string Library::UserAgent() const { return impl_->userAgent; }
std::string Library::Proxy() const { return impl_->proxy; }
// These getters wait for the output to finish opening.
double Library::CpuLoad() const { return impl_->Mix().CpuLoadPercent(); }
std::string Library::OutputName() const { return impl_->Output().Name(); }
int Library::OutputRate() const { return impl_->Output().Rate(); }
std::string Library::LastError() const { return impl_->lastError; }

Handle Library::OpenFile(const std::string& path) {
  // Channels retired earlier are freed whenever a stream is opened.
  impl_->CollectRetired();
  // A CD track opens when it is first read, on the channel's thread: a
  // drive may take seconds to spin its disc up.
  std::unique_ptr<Source> decoder = IsCdTrackPath(path)
                                        ? std::make_unique<DeferredCdTrack>(path, Decoder::Output::kFloat)
                                        : OpenMediaSource(path, Decoder::Output::kFloat, impl_->lastError);
  if (decoder == nullptr) return kNoHandle;
  Stream s;
  s.rate = decoder->Rate();
  s.channels = decoder->Channels();
  NoteFile(path, *decoder, s);
  // The channel converts the source to the mixer's rate, with a buffer of bufferMs.
  s.channel = Channel::Create(std::move(decoder), impl_->Mix().Rate(), impl_->bufferMs);
  if (s.channel == nullptr) {
    impl_->lastError = path + ": no resampler to the output rate";
    return kNoHandle;
  }
  return impl_->Add(std::move(s));
}

// Decodes to 16-bit without a channel or mixer; the caller pulls data with ReadDecoded.
Handle Library::OpenDecoder(const std::string& path) {
  impl_->CollectRetired();
  auto decoder = OpenMediaSource(path, Decoder::Output::kS16, impl_->lastError);
  if (decoder == nullptr) return kNoHandle;
  Stream s;
  s.rate = decoder->Rate();
  s.channels = decoder->Channels();
  NoteFile(path, *decoder, s);
  s.decoder = std::move(decoder);
  return impl_->Add(std::move(s));
}

Handle Library::OpenUrl(const std::string& url) {
  impl_->CollectRetired();
  if (!IsHttpUrl(url)) {
    impl_->lastError = url + ": not an http:// or https:// address";
    return kNoHandle;
  }
  auto state = std::make_shared<NetState>();
  // The network source is told the mixer's rate and always delivers stereo, so the stream's format
  // is fixed here before anything has connected.
  const int rate = impl_->Mix().Rate();
  auto source = std::make_unique<NetStream>(url, NetSettings{impl_->userAgent, impl_->proxy}, rate, state);
  Stream s;
  s.rate = rate;
  s.channels = 2;
  // A network stream reports 0 as its size.
  s.fileSize = 0;
  s.net = std::move(state);
  s.channel = Channel::Create(std::move(source), rate, impl_->bufferMs);
  if (s.channel == nullptr) {
    impl_->lastError = url + ": no resampler to the output rate";
    return kNoHandle;
  }
  return impl_->Add(std::move(s));
}

// An unknown handle is ignored. A channel is retired rather than destroyed, since the audio thread
// may still be reading it.
void Library::Free(Handle h) {
  auto it = impl_->streams.find(h);
  if (it == impl_->streams.end()) return;
  if (it->second.channel != nullptr) impl_->Retire(std::move(it->second.channel));
  impl_->streams.erase(it);
  impl_->CollectRetired();
}

Tags Library::GetTags(Handle h) const {
  const Stream* s = impl_->Find(h);
  return s == nullptr ? Tags{} : s->tags;
}

std::string Library::GetMetadata(Handle h) const {
  const Stream* s = impl_->Find(h);
  return s == nullptr || s->net == nullptr ? std::string() : s->net->Metadata();
}

std::string Library::OpenError(Handle h) const {
  const Stream* s = impl_->Find(h);
  if (s == nullptr) return "no such stream";
  // A decoder-only stream has no channel, so its open error is empty.
  return s->channel != nullptr ? s->channel->OpenError() : std::string();
}

std::string Library::StreamStatus(Handle h) const {
  const Stream* s = impl_->Find(h);
  return s == nullptr || s->net == nullptr ? std::string() : s->net->Status();
}

int64_t Library::FileSize(Handle h) const {
  const Stream* s = impl_->Find(h);
  return s == nullptr ? -1 : s->fileSize;
}

bool Library::GetInfo(Handle h, StreamInfo& info) const {
  const Stream* s = impl_->Find(h);
  if (s == nullptr) return false;
  info.frequency = s->rate;
  info.channels = s->channels;
  // Output is never 8-bit.
  info.eightBit = false;
  return true;
}

}  // namespace orve::audio

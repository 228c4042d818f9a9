/*
 * Implements TCore, which keeps the playlist as four parallel lists (Paths, Titles, Durations,
 * Kinds) and changes all four together at one index, so each index means the same entry in every
 * list. It owns the audio library from Init to Shutdown, and most calls into it first check that
 * it exists. OpenEntry frees the old stream, then either takes the stream prepared ahead or opens
 * a new one and builds its sixteen-band equalizer. Equalizer gains and effect records go to the
 * open stream and also to the prepared one when it exists. Transport calls set PlayState and emit
 * TransportChanged.
 */
#include "engine/Core.h"

#include <QStringBuilder>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "audio/CodecLibraries.h"
#include "audio/Decoder.h"
#include "audio/MeasureFile.h"
#include "base/Rounding.h"
#include "engine/EntryKind.h"
#include "settings/ConfigKeys.h"
#include "settings/FileNames.h"
#include "settings/IniFile.h"

namespace orve {
namespace {

// One text per duration under an hour, shared by every entry that long: a
// long playlist repeats a few hundred durations over and over.
QString DurationText(int32_t seconds) {
  // Filled lazily, one slot per second: 245 seconds stores "245" in slot 245, and every later
  // entry of that length gets that same shared text.
  static std::array<QString, 3600> shared;
  // A negative or hour-plus duration, such as 3600, gets its own new text each time.
  if (seconds < 0 || seconds >= static_cast<int32_t>(shared.size())) return QString::number(seconds);
  QString& text = shared[static_cast<size_t>(seconds)];
  if (text.isNull()) text = QString::number(seconds);
  return text;
}

}  // namespace

// Every band starts at the zero position, so BandGain gives 0 dB until the equalizer window pushes
// positions.
TCore::TCore(QObject* parent) : QObject(parent) { bandPositions_.fill(kEqZeroPosition); }

TCore::~TCore() { Shutdown(); }

void TCore::Init(const QString& appDir) {
  appDir_ = appDir;
  IniFile config(appDir + QString::fromLatin1(config::kFileName));
  PlayState = kNothingLoaded;
  Paths.clear();
  Titles.clear();
  Durations.clear();
  Kinds.clear();
  // The library must exist before the two setters below, which do nothing without it.
  library_ = std::make_unique<audio::Library>(audio::OutputChoice::Parse(std::getenv("ORVE_AUDIO_OUTPUT")));
  SetBufferMs(config.Read(config::core::kBuffer));
  library_->SetUserAgent(kUserAgent);
  SetProxy(config.Read(config::proxy::kOn), config.Read(config::proxy::kHttp));
}

void TCore::SetBufferMs(int ms) {
  if (library_) library_->SetBufferMs(ms);
}

void TCore::SetProxy(bool on, const QString& address) {
  if (!library_) return;
  // Off sends an empty string; on sends at most kMaxProxyLength (99) characters of the address.
  library_->SetProxy(on ? address.left(kMaxProxyLength).toStdString() : std::string());
}

double TCore::CpuLoad() const { return library_ ? library_->CpuLoad() : 0.0; }

void TCore::Shutdown() {
  DropNext();
  Paths.clear();
  Titles.clear();
  Durations.clear();
  Kinds.clear();
  library_.reset();
  // With Channel 0, Handle() gives 0 afterwards.
  Channel = 0;
  PlayState = kNothingLoaded;
}

void TCore::OpenEntry(int i) {
  // Both Paths and Kinds are bounds-checked, since Paths[i] and Kinds[i] are both read below.
  if (!library_ || i < 0 || i >= Paths.size() || i >= Kinds.size()) return;
  for (const int32_t fx : EffectHandles) library_->RemoveEffect(Handle(), static_cast<audio::Library::FxHandle>(fx));
  library_->Free(Handle());
  // The prepared stream counts only if both index and path still match: after an exchange puts
  // another file at index i, the paths differ, and the entry is opened afresh.
  openedAhead_ = next_.handle != audio::kNoHandle && next_.index == i && next_.path == Paths[i];
  if (openedAhead_) return TakePrepared();
  DropNext();
  const QString& kind = Kinds[i];
  // Kinds 1 to 3 are files, one decoder serves them all; a stream connects
  // on its own thread, so this never waits on the network.
  const std::string path = EncodeFileName(Paths[i]).toStdString();  // a file's name byte for byte
  const audio::Handle h =
      kind == QLatin1String(kKindStream) ? library_->OpenUrl(path) : library_->OpenFile(path);
  Channel = static_cast<int64_t>(h);
  BuildEqChain();
  PlayState = kOpened;
}

// k is 1-based; with 15 as 0 dB, slider position 20 gives a gain of 5 dB.
int TCore::BandGain(int k) const { return bandPositions_[static_cast<size_t>(k - 1)] - kEqZeroPosition; }

void TCore::BuildEqChain() { BuildEqChain(Handle(), EqBandHandles); }

// Fills `bands` with the new effect handles for stream h; the no-argument overload passes the
// channel and EqBandHandles.
void TCore::BuildEqChain(audio::Handle h, std::array<int32_t, kEqBands>& bands) {
  if (!library_) return;
  // All sixteen exist before any of them gets its parameters.
  for (int k = 1; k <= kEqBands; ++k) {
    bands[k - 1] = static_cast<int32_t>(library_->AddEffect(h, dsp::EffectType::kParamEq, 1));
  }
  // EqParams is one reused record: bandwidth is set once, and each band then changes only gain and
  // centre.
  EqParams.bandwidth = kEqBandwidth;
  for (int k = 1; k <= kEqBands; ++k) {
    EqParams.gain = static_cast<float>(BandGain(k));
    EqParams.center = EqBandTable[k - 1].centre;
    library_->SetEffectParameters(h, static_cast<audio::Library::FxHandle>(bands[k - 1]), EqParams);
  }
}

void TCore::SetBandPosition(int k, int position) {
  if (k < 1 || k > kEqBands) return;
  bandPositions_[static_cast<size_t>(k - 1)] = position;
  SetBandGain(k);
}

void TCore::SetBandGain(int k) {
  if (!library_ || k < 1 || k > kEqBands) return;
  const auto fx = static_cast<audio::Library::FxHandle>(EqBandHandles[k - 1]);
  dsp::EffectParams held;
  // Starts from the parameters the library holds for the band, so only the gain is replaced.
  if (library_->GetEffectParameters(Handle(), fx, held)) {
    if (const auto* band = std::get_if<dsp::ParamEqParams>(&held)) EqParams = *band;
  }
  EqParams.gain = static_cast<float>(BandGain(k));
  library_->SetEffectParameters(Handle(), fx, EqParams);
  // The prepared stream's band k gets the same record, so it sounds the same when it takes over.
  if (next_.handle != audio::kNoHandle) {
    library_->SetEffectParameters(next_.handle, static_cast<audio::Library::FxHandle>(next_.eq[k - 1]), EqParams);
  }
}

void TCore::SwitchEffect(Effect e, bool on) {
  if (!library_) return;
  // The stream prepared ahead was built with the old set of effects.
  DropNext();  // made with the effects as they were
  const auto i = static_cast<size_t>(e);
  const bool wasPlaying = PlayState == kPlaying;
  if (wasPlaying) Pause();
  if (on) {
    // An effect already on keeps its handle and only gets a fresh record.
    if (EffectHandles[i] == -1) {
      EffectHandles[i] = static_cast<int32_t>(library_->AddEffect(Handle(), LibraryTypeOf(e), 1));
    }
    IniFile config(appDir_ + QString::fromLatin1(config::kFileName));
    Records.Fill(e, config);
    SendEffectRecord(e);
  } else {
    library_->RemoveEffect(Handle(), static_cast<audio::Library::FxHandle>(EffectHandles[i]));
  }
  if (wasPlaying) Play();
  // Reset only after the handle was used by RemoveEffect.
  if (!on) EffectHandles[i] = -1;
}

void TCore::SendEffectRecord(Effect e) {
  const int32_t handle = EffectHandles[static_cast<size_t>(e)];
  if (!library_ || handle == -1) return;
  const auto fx = static_cast<audio::Library::FxHandle>(handle);
  library_->SetEffectParameters(Handle(), fx, Records.Of(e));
  // The prepared stream is updated only if it carries its own handle for e.
  if (const int32_t ahead = next_.effects[static_cast<size_t>(e)]; next_.handle != audio::kNoHandle && ahead != -1) {
    library_->SetEffectParameters(next_.handle, static_cast<audio::Library::FxHandle>(ahead), Records.Of(e));
  }
}

TCore::MeasuredEntry TCore::MeasureEntry(const QString& path, bool exactLength) {
  MeasuredEntry m;
  m.path = path;
  m.kind = EntryKindOf(path);
  // An unknown kind or a stream returns with just path and kind: no tags, 0 seconds.
  if (m.kind.isEmpty() || m.kind == QLatin1String(kKindStream)) return m;
  const audio::FileMeasure file = audio::MeasureFile(
      EncodeFileName(path).toStdString(), exactLength ? INT64_MAX : audio::Decoder::kForegroundScanBytes);
  m.artist = QString::fromStdString(file.tags.artist);
  m.title = QString::fromStdString(file.tags.title);
  // A failed measurement gives a negative length: never let it into the
  // total or the time texts.
  m.seconds = static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(file.seconds), 0, INT32_MAX));
  return m;
}

bool TCore::AppendEntry(const MeasuredEntry& m) {
  if (m.kind.isEmpty()) return false;
  const bool stream = m.kind == QLatin1String(kKindStream);
  Kinds.append(SharedKind(m.kind));
  Durations.append(DurationText(m.seconds));
  // Added in 64 bits and capped at INT32_MAX, so the total cannot wrap.
  TotalSeconds = static_cast<int32_t>(std::min<int64_t>(int64_t{TotalSeconds} + m.seconds, INT32_MAX));
  // Either tag is enough: an artist "X" with no title gives "X - ".
  if (!m.artist.isEmpty() || !m.title.isEmpty()) {
    Titles.append(m.artist % QStringLiteral(" - ") % m.title);  // built at its size, no room to grow
  } else if (stream) {
    Titles.append(m.path);  // as every other road titles a stream: its address, until it plays
  } else {
    // The file-name part, as the user reads it.
    QString name = DisplayFileName(m.path.mid(m.path.lastIndexOf(u'/') + 1));
    name.chop(4);  // "song.mp3" gives "song", "take.wave" gives "take."
    Titles.append(name);
  }
  Paths.append(m.path);
  // Only the first entry sets CurrentIndex; later appends leave it.
  if (Paths.size() == 1) CurrentIndex = 0;
  if (!stream && RegisterFile) RegisterFile(m);
  return true;
}

bool TCore::AddEntry(const QString& path) { return AppendEntry(MeasureEntry(path, false)); }

// Touches neither TotalSeconds nor CurrentIndex, and nothing is measured.
void TCore::AddStreamEntry(const QString& url, const QString& title) {
  Paths.append(url);
  Titles.append(title);
  Durations.append(DurationText(0));
  Kinds.append(SharedKind(QString::fromLatin1(kKindStream)));
}

void TCore::RemoveEntry(int i) {
  if (i < 0 || i >= Paths.size()) return;
  // Durations holds decimal text, so toInt gives back the seconds that AppendEntry added.
  TotalSeconds -= Durations[i].toInt();
  Paths.removeAt(i);
  Titles.removeAt(i);
  Durations.removeAt(i);
  Kinds.removeAt(i);
}

void TCore::ClearEntries() {
  Paths.clear();
  Titles.clear();
  Durations.clear();
  Kinds.clear();
  TotalSeconds = 0;
}

void TCore::FitEntryLists() {
  Paths.squeeze();
  Titles.squeeze();
  Durations.squeeze();
  Kinds.squeeze();
}

void TCore::ExchangeEntries(int a, int b) {
  const qsizetype n = Paths.size();
  if (a < 0 || b < 0 || a >= n || b >= n) return;
  Paths.swapItemsAt(a, b);
  Titles.swapItemsAt(a, b);
  Durations.swapItemsAt(a, b);
  Kinds.swapItemsAt(a, b);
}

void TCore::PreloadDecoders() { audio::PreloadCodecLibraries(); }

// Unlike ForgetCurrent, this releases the library stream and zeroes Channel.
void TCore::FreeChannel() {
  DropNext();
  if (library_) library_->Free(Handle());
  Channel = 0;
  PlayState = kNothingLoaded;
  emit TransportChanged(PlayState);
}

// Channel is left as it is; the next OpenEntry frees it.
void TCore::ForgetCurrent() {
  DropNext();
  PlayState = kNothingLoaded;
  CurrentIndex = -1;
  emit TransportChanged(PlayState);
}

bool TCore::CurrentIsStream() const {
  return CurrentIndex >= 0 && CurrentIndex < Kinds.size() && Kinds[CurrentIndex] == QLatin1String(kKindStream);
}

bool TCore::Ended() const {
  if (!library_) return false;
  const audio::Handle h = Handle();
  // A missing handle counts as ended, so the caller moves on.
  if (h == audio::kNoHandle) return true;
  const bool stopped = library_->IsActive(h) == audio::ActiveState::kStopped;
  // A stream has ended only when it stopped and its status text is empty.
  if (CurrentIsStream()) return stopped && library_->StreamStatus(h).empty();
  const int64_t length = library_->Length(h);
  // A negative length means unknown: then only the stopped state counts.
  return stopped || (length >= 0 && library_->Position(h) >= length);
}

bool TCore::FailedToOpen() const {
  const audio::Handle h = Handle();
  // With no library or no handle, the entry counts as not opened.
  return !library_ || h == audio::kNoHandle || !library_->OpenError(h).empty();
}

int32_t TCore::Position() const {
  if (PlayState == kNothingLoaded || !library_ || CurrentIsStream()) return 0;
  const audio::Handle h = Handle();
  // The byte position is converted to seconds and rounded half to even: 12.5 s shows as 12, 13.5 s
  // as 14.
  return static_cast<int32_t>(RoundHalfEven(library_->BytesToSeconds(h, library_->Position(h))));
}

int32_t TCore::Length() const {
  if (PlayState == kNothingLoaded || !library_ || CurrentIsStream()) return 0;
  const audio::Handle h = Handle();
  return static_cast<int32_t>(RoundHalfEven(library_->BytesToSeconds(h, library_->Length(h))));
}

void TCore::Seek(double seconds) {
  if (!library_) return;
  const audio::Handle h = Handle();
  // A negative target is clamped to 0 before the conversion to bytes.
  library_->SetPosition(h, library_->SecondsToBytes(h, static_cast<float>(std::max(0.0, seconds))));
}

void TCore::SetAttributes(quint8 volume, int32_t frequency) {
  if (PlayState == kNothingLoaded || !library_) return;
  library_->SetAttributes(Handle(), frequency, volume);
  // Kept so that a stream prepared later starts with the same volume and frequency.
  volume_ = volume;
  frequency_ = frequency;
  if (next_.handle != audio::kNoHandle) library_->SetAttributes(next_.handle, frequency, volume);
}

void TCore::Play() {
  if (PlayState == kNothingLoaded || !library_) return;
  const audio::Handle h = Handle();
  library_->Play(h);
  // Tags are read after playback starts, then NowPlayingChanged is emitted before the state
  // change.
  const audio::Tags tags = library_->GetTags(h);
  emit NowPlayingChanged(QString::fromStdString(tags.artist), QString::fromStdString(tags.title));
  PlayState = kPlaying;
  emit TransportChanged(PlayState);
}

void TCore::Pause() {
  if (PlayState != kPlaying || !library_) return;
  library_->Pause(Handle());
  PlayState = kPaused;
  emit TransportChanged(PlayState);
}

void TCore::Stop() {
  if (PlayState == kNothingLoaded || !library_) return;
  const audio::Handle h = Handle();
  library_->Stop(h);
  // Stop also rewinds, so the next Play starts from the beginning.
  library_->SetPosition(h, 0);
  PlayState = kStopped;
  emit TransportChanged(PlayState);
}

}  // namespace orve

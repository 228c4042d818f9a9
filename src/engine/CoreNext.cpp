// TCore: the entry that follows, opened ahead and queued after the open
// stream, so one is heard right after the other without a gap.
#include "engine/Core.h"
#include "settings/FileNames.h"

namespace orve {

void TCore::PrepareNext(int i) {
  if (!library_ || i < 0 || i >= Paths.size() || i >= Kinds.size()) return;
  if (next_.index == i && next_.path == Paths[i]) return;  // made, or tried once
  DropNext();
  const audio::Handle current = Handle();
  if (current == audio::kNoHandle || PlayState == kNothingLoaded || CurrentIsStream() ||
      Kinds[i] == QLatin1String(kKindStream)) {
    return;
  }
  next_.index = i;
  next_.path = Paths[i];
  const audio::Handle h = library_->OpenFile(EncodeFileName(Paths[i]).toStdString());
  if (h == audio::kNoHandle) return;  // it fails again, and says so, when it is started
  next_.handle = h;
  BuildEqChain(h, next_.eq);
  // The effects as the open stream has them, from their first frame.
  for (size_t e = 0; e < next_.effects.size(); ++e) {
    if (EffectHandles[e] == -1) continue;
    const auto effect = static_cast<Effect>(e);
    next_.effects[e] = static_cast<int32_t>(library_->AddEffect(h, LibraryTypeOf(effect), 1));
    library_->SetEffectParameters(h, static_cast<audio::Library::FxHandle>(next_.effects[e]), Records.Of(effect));
  }
  if (volume_ >= 0) library_->SetAttributes(h, frequency_, static_cast<int>(volume_));
  library_->PlayAfter(h, current);
}

void TCore::DropNext() {
  if (library_ && next_.handle != audio::kNoHandle) library_->Free(next_.handle);
  next_ = Prepared();
}

void TCore::TakePrepared() {
  Channel = static_cast<int64_t>(next_.handle);
  EqBandHandles = next_.eq;
  EffectHandles = next_.effects;
  next_ = Prepared();
  // Taken before the stream it waited for had ended (started by hand): it
  // would wait for ever for a stream now freed.
  library_->PlayAfter(Handle(), audio::kNoHandle);
  PlayState = kOpened;
}

}  // namespace orve

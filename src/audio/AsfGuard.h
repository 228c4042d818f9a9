#pragma once
// A look at an ASF (WMA) header before TagLib reads it. TagLib reads as many
// attributes as a list claims, up to 65535, on past the end of the list's
// object and of the file, allocating for each: a few kilobytes of damaged
// or hostile header keep it busy for tens of milliseconds, on the UI thread
// when an entry starts. Encoders and taggers lay a header out exactly, each
// object filling its stated size; only such headers are given to TagLib.

#include <string>

namespace orve::audio {

// True when the file starts as an ASF header whose objects, or the
// attributes in them, do not fill their stated sizes exactly.
bool HasMalformedAsfHeader(const std::string& path);

}  // namespace orve::audio

#include "audio/AsfGuard.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>
#include <vector>

#include "audio/ByteOrder.h"

namespace orve::audio {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr int64_t kMaxHeaderBytes = 64LL << 20;  // cover pictures included, no real header comes near
constexpr size_t kObjectHead = 24;               // a GUID and a 64-bit size

// The objects TagLib reads attributes or texts from, as stored (the GUIDs' first fields little-endian).
constexpr uint8_t kHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uint8_t kContentDescription[16] = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uint8_t kExtendedContentDescription[16] = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                                     0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr uint8_t kHeaderExtension[16] = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                          0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr uint8_t kMetadata[16] = {0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48,
                                   0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA};
constexpr uint8_t kMetadataLibrary[16] = {0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                                          0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};

bool Is(const uint8_t* guid, const uint8_t (&want)[16]) { return std::memcmp(guid, want, 16) == 0; }

// Where attributes are listed: the extended content description, or the
// metadata and metadata library objects inside the header extension, whose
// records have a fixed head of 12 bytes and hold Booleans in 2 bytes.
enum class List { kContent, kMetadata };

// Whether a value's stated size is what TagLib will read: texts, bytes and
// GUIDs are read at their stated size, numbers at their type's width
// whatever is stated.
bool ValueFits(uint16_t type, uint32_t size, List list) {
  switch (type) {
    case 0:  // text
    case 1:  // bytes
    case 6:  // GUID
      return true;
    case 2:  // Boolean
      return size == (list == List::kContent ? 4u : 2u);
    case 3:
      return size == 4;
    case 4:
      return size == 8;
    case 5:
      return size == 2;
    default:
      return false;  // no such type: TagLib would read nothing and lose its place
  }
}

bool AttributesFillExactly(Bytes body, List list) {
  if (body.size() < 2) return false;
  const unsigned count = Le16(body.data());
  size_t at = 2;
  auto left = [&] { return body.size() - at; };
  for (unsigned i = 0; i < count; ++i) {
    uint16_t type = 0;
    uint32_t nameBytes = 0, valueBytes = 0;
    if (list == List::kContent) {
      if (left() < 2) return false;
      nameBytes = Le16(body.data() + at);
      if (left() < 2 + size_t{nameBytes} + 4) return false;
      type = Le16(body.data() + at + 2 + nameBytes);
      valueBytes = Le16(body.data() + at + 4 + nameBytes);
      at += 6 + size_t{nameBytes};
    } else {
      if (left() < 12) return false;  // language or reserved, stream, name size, type, value size
      nameBytes = Le16(body.data() + at + 4);
      type = Le16(body.data() + at + 6);
      valueBytes = Le32(body.data() + at + 8);
      at += 12;
      if (left() < nameBytes) return false;
      at += nameBytes;
    }
    if (!ValueFits(type, valueBytes, list) || left() < valueBytes) return false;
    at += valueBytes;
  }
  return at == body.size();
}

// The objects inside the header extension, filling its data exactly.
bool ExtensionFillsExactly(Bytes body) {
  constexpr size_t kHead = 22;  // a reserved GUID and field, then the data's size
  if (body.size() < kHead || Le32(body.data() + 18) != body.size() - kHead) return false;
  for (size_t at = kHead; at < body.size();) {
    if (body.size() - at < kObjectHead) return false;
    const uint8_t* object = body.data() + at;
    const uint64_t size = Le64(object + 16);
    if (size < kObjectHead || size > body.size() - at) return false;
    const Bytes inner = body.subspan(at + kObjectHead, size - kObjectHead);
    if ((Is(object, kMetadata) || Is(object, kMetadataLibrary)) && !AttributesFillExactly(inner, List::kMetadata)) {
      return false;
    }
    at += size;
  }
  return true;
}

bool TextsFillExactly(Bytes body) {
  if (body.size() < 10) return false;
  size_t texts = 0;
  for (size_t i = 0; i < 5; ++i) texts += Le16(body.data() + 2 * i);
  return 10 + texts == body.size();
}

}  // namespace

bool HasMalformedAsfHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t head[30];  // the header object's GUID, size, object count and two reserved bytes
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || !Is(head, kHeader)) return false;
  const uint64_t headerSize = Le64(head + 16);
  const uint32_t objects = Le32(head + 24);
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<uint64_t>(in.tellg());
  if (headerSize < sizeof head || headerSize > fileSize || headerSize > kMaxHeaderBytes) return true;
  std::vector<uint8_t> header(headerSize);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(headerSize))) return true;

  const Bytes all(header);
  size_t at = sizeof head;
  for (uint32_t i = 0; i < objects; ++i) {
    if (all.size() - at < kObjectHead) return true;
    const uint8_t* object = all.data() + at;
    const uint64_t size = Le64(object + 16);
    if (size < kObjectHead || size > all.size() - at) return true;
    const Bytes body = all.subspan(at + kObjectHead, size - kObjectHead);
    if (Is(object, kExtendedContentDescription) && !AttributesFillExactly(body, List::kContent)) return true;
    if (Is(object, kContentDescription) && !TextsFillExactly(body)) return true;
    if (Is(object, kHeaderExtension) && !ExtensionFillsExactly(body)) return true;
    at += size;
  }
  return false;
}

}  // namespace orve::audio

// ASF headers whose objects do not add up are not handed to TagLib (which
// would read the 65535 attributes a list claims, past the end of the file);
// honest ones, from ffmpeg or built here, are read as before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AudioTestSupport.h"
#include "audio/AsfGuard.h"
#include "audio/TagReader.h"

namespace orve::audio::test {
namespace {

// Writes the low `bytes` bytes of v, least significant first. For example, Le(0x0102, 2) gives the
// bytes 02 01.
std::string Le(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Each ASCII character is followed by a zero byte, and a closing zero character is added. "Title"
// becomes (5 + 1) × 2 = 12 bytes.
std::string Utf16(const std::string& ascii) {
  std::string s;
  for (char c : ascii + '\0') s += std::string(1, c) + '\0';
  return s;
}

// Object puts one of these 16-byte identifiers first in every object it builds.
const std::string kHeaderGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const std::string kTextsGuid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const std::string kAttributesGuid("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);
const std::string kExtensionGuid("\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65", 16);
const std::string kMetadataGuid("\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48\x84\x67\xAA\x8C\x44\xFA\x4C\xCA", 16);
const std::string kFilePropertiesGuid("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
const std::string kStreamPropertiesGuid("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16);

// The 8-byte size counts the 24 bytes of identifier and size plus the body. `sizeError` skews only
// the stated size: a 2-byte body with sizeError 100 states 126 while 26 bytes are present.
std::string Object(const std::string& guid, const std::string& body, int64_t sizeError = 0) {
  return guid + Le(static_cast<uint64_t>(24 + static_cast<int64_t>(body.size()) + sizeError), 8) + body;
}

// The title and artist, as the content description holds them.
std::string Texts(int lengthError = 0) {
  // Five 2-byte lengths come first, and only the title's and the artist's are non-zero. A
  // lengthError of 2 makes the title claim 14 of its 12 bytes.
  const std::string title = Utf16("Title"), artist = Utf16("Artist");
  return Object(kTextsGuid, Le(title.size() + static_cast<size_t>(lengthError), 2) + Le(artist.size(), 2) +
                                Le(0, 2) + Le(0, 2) + Le(0, 2) + title + artist);
}

// One text attribute and one 16-bit number (type 5), stated as `size`.
std::string Attributes(int count = 2, int numberSize = 2) {
  // `count` is the stated number of records, and 2 matches the two that follow. A numberSize of 4
  // claims 4 bytes where only the 2 of Le(7, 2) are written.
  const std::string name = Utf16("WM/AlbumTitle"), value = Utf16("Album");
  const std::string number = Utf16("WM/Number");
  return Object(kAttributesGuid, Le(static_cast<uint64_t>(count), 2) + Le(name.size(), 2) + name + Le(0, 2) +
                                     Le(value.size(), 2) + value + Le(number.size(), 2) + number + Le(5, 2) +
                                     Le(static_cast<uint64_t>(numberSize), 2) + Le(7, 2));
}

// The header extension holding a metadata object with one text attribute.
std::string Extension(int count = 1, int dataError = 0) {
  // The metadata object states `count` records while holding one. `dataError` is added to the
  // extension's 4-byte data length, so -1 states one byte fewer than the metadata occupies.
  const std::string name = Utf16("WM/Composer"), value = Utf16("Composer");
  const std::string metadata =
      Object(kMetadataGuid, Le(static_cast<uint64_t>(count), 2) + Le(0, 2) + Le(0, 2) + Le(name.size(), 2) +
                                Le(0, 2) + Le(value.size(), 4) + name + value);
  return Object(kExtensionGuid, std::string(16, '\x11') + Le(6, 2) +
                                    Le(static_cast<uint64_t>(static_cast<int64_t>(metadata.size()) + dataError), 4) +
                                    metadata);
}

// TagLib reads no tags from a header without its file and stream properties.
std::string Header(std::string objects, int count, int64_t sizeError = 0) {
  // Both property objects are put in front, and the count is raised by 2, so callers count only
  // their own objects. The fixed part is 16 + 8 + 4 + 2 = 30 bytes, which is why the stated size
  // starts at 30.
  objects = Object(kFilePropertiesGuid, std::string(80, '\0')) + Object(kStreamPropertiesGuid, std::string(80, '\0')) +
            objects;
  count += 2;
  return kHeaderGuid + Le(static_cast<uint64_t>(30 + static_cast<int64_t>(objects.size()) + sizeError), 8) +
         Le(static_cast<uint64_t>(count), 4) + "\x01\x02" + objects;
}

struct Case {
  const char* what;
  std::string bytes;
  bool malformed;
};

// A stated count below the number of objects present is accepted, while one above it is flagged.
// Non-ASF bytes are not flagged either.
TEST(AsfGuard, OnlyHeadersThatAddUpReachTagLib) {
  const Case cases[] = {
      {"honest", Header(Texts() + Attributes() + Extension(), 3), false},
      {"fewer objects counted than stored", Header(Texts() + Attributes() + Extension(), 1), false},
      {"attributes claimed beyond the object", Header(Texts() + Attributes(65535) + Extension(), 3), true},
      {"a 16-bit number stated as 4 bytes", Header(Texts() + Attributes(2, 4) + Extension(), 3), true},
      {"a text length beyond its object", Header(Texts(2) + Attributes() + Extension(), 3), true},
      {"metadata records claimed beyond the object", Header(Texts() + Attributes() + Extension(65535), 3), true},
      {"extension data one byte short", Header(Texts() + Attributes() + Extension(1, -1), 3), true},
      {"an object longer than the header", Header(Texts() + Object(kAttributesGuid, std::string(2, '\0'), 100), 2), true},
      {"more objects counted than stored", Header(Texts(), 2), true},
      {"a header beyond the file", Header(Texts(), 1, 1000), true},
      {"not ASF", "RIFF" + std::string(40, '\0'), false},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.File("t.wma");
    // The file is truncated for each case, so a short case keeps no tail left over from a longer
    // one.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(HasMalformedAsfHeader(path), c.malformed) << c.what;
    const Tags tags = ReadTags(path);
    // For a flagged header, no title or album may come through.
    if (c.malformed) {
      EXPECT_EQ(tags.title, "") << c.what;
      EXPECT_EQ(tags.album, "") << c.what;
    }
  }
  // The honest header's texts and attributes reach the tags.
  const std::string path = dir.File("honest.wma");
  // The honest bytes go to a file of their own, so the check reads exactly those bytes.
  std::ofstream(path, std::ios::binary) << cases[0].bytes;
  const Tags tags = ReadTags(path);
  EXPECT_EQ(tags.title, "Title");
  EXPECT_EQ(tags.artist, "Artist");
  EXPECT_EQ(tags.album, "Album");
  // A tagged fixture file must also pass the check.
  EXPECT_FALSE(HasMalformedAsfHeader(Fixture("tagged.wma")));
}

}  // namespace
}  // namespace orve::audio::test

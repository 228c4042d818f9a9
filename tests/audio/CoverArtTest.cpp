// The cover picture of each format's tags: written into copies of the
// fixtures with TagLib, as tagging programs do, and read back.
#include <gtest/gtest.h>

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "audio/CoverArt.h"

namespace orve::audio::test {
namespace {

// Enough of each format's start to be known by its bytes.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + "png-body";
// The length of 10 is given explicitly because the JPEG start holds a NUL byte that would end a
// plain C string early. The body after the start makes the data longer than its signature.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10) + "jpeg-body";

// The ID3v2 picture types for the front and back covers. Embed casts them to each format's own
// picture type.
constexpr int kFront = 3;
constexpr int kBack = 4;

// Takes the string's size explicitly, so that NUL bytes inside the picture are kept.
TagLib::ByteVector Bytes(const std::string& s) { return TagLib::ByteVector(s.data(), static_cast<unsigned>(s.size())); }

void AddApic(TagLib::ID3v2::Tag* tag, const std::string& data, int type) {
  // addFrame gives the tag ownership of the frame, so it is not deleted here.
  auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
  frame->setPicture(Bytes(data));
  frame->setMimeType("image/unknown");  // the bytes, not the claim, decide
  frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(type));
  tag->addFrame(frame);
}

// The returned picture is handed to addPicture, which takes ownership of it.
TagLib::FLAC::Picture* FlacPicture(const std::string& data, int type) {
  auto* p = new TagLib::FLAC::Picture;
  p->setData(Bytes(data));
  p->setType(static_cast<TagLib::FLAC::Picture::Type>(type));
  return p;
}

// Writes the pictures (data, type) into `path` as its format keeps them.
void Embed(const std::string& path, const std::vector<std::pair<std::string, int>>& pictures) {
  const std::string ext = std::filesystem::path(path).extension().string();
  bool saved = false;
  if (ext == ".mp3") {
    TagLib::MPEG::File f(path.c_str());
    // ID3v2Tag(true) creates the ID3v2 tag when the fixture has none.
    for (const auto& [data, type] : pictures) AddApic(f.ID3v2Tag(true), data, type);
    saved = f.save();
  } else if (ext == ".wav") {
    TagLib::RIFF::WAV::File f(path.c_str());
    for (const auto& [data, type] : pictures) AddApic(f.ID3v2Tag(), data, type);
    saved = f.save();
  } else if (ext == ".aiff") {
    TagLib::RIFF::AIFF::File f(path.c_str());
    for (const auto& [data, type] : pictures) AddApic(f.tag(), data, type);
    saved = f.save();
  } else if (ext == ".flac") {
    TagLib::FLAC::File f(path.c_str());
    for (const auto& [data, type] : pictures) f.addPicture(FlacPicture(data, type));
    saved = f.save();
  } else if (ext == ".ogg" || ext == ".oga") {
    TagLib::Ogg::Vorbis::File f(path.c_str());
    for (const auto& [data, type] : pictures) f.tag()->addPicture(FlacPicture(data, type));
    saved = f.save();
  } else if (ext == ".opus") {
    TagLib::Ogg::Opus::File f(path.c_str());
    for (const auto& [data, type] : pictures) f.tag()->addPicture(FlacPicture(data, type));
    saved = f.save();
  } else if (ext == ".m4a") {
    TagLib::MP4::File f(path.c_str());
    TagLib::MP4::CoverArtList list;
    // MP4 cover art carries no picture type, so every picture is stored as Unknown, in the order
    // given.
    for (const auto& [data, type] : pictures) list.append(TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::Unknown, Bytes(data)));
    f.tag()->setItem("covr", list);
    saved = f.save();
  } else if (ext == ".wma") {
    TagLib::ASF::File f(path.c_str());
    for (const auto& [data, type] : pictures) {
      TagLib::ASF::Picture p;
      p.setPicture(Bytes(data));
      p.setType(static_cast<TagLib::ASF::Picture::Type>(type));
      f.tag()->addAttribute("WM/Picture", TagLib::ASF::Attribute(p));
    }
    saved = f.save();
  }
  ASSERT_TRUE(saved) << path;
}

std::string Copy(const ScratchDir& dir, const std::string& fixture) {
  const std::string path = dir.File(fixture);
  // copy_file fails if the target already exists, so each case needs a fixture name of its own.
  std::filesystem::copy_file(Fixture(fixture), path);
  return path;
}

TEST(CoverArt, EachFormatsPictureIsReadAndTheFrontCoverPreferred) {
  struct Case {
    const char* fixture;
    std::vector<std::pair<std::string, int>> pictures;
    const char* extension;  // of the picture taken; "" for none
  };
  // When a front cover exists, it is taken over a back cover listed before it; without one, the
  // first picture is taken. The extension is judged from the bytes, since every MIME type is
  // written as "image/unknown". Data that is not an image, or no picture at all, gives none.
  const Case cases[] = {
      {"cbr.mp3", {{kPng, kBack}, {kJpeg, kFront}}, "jpg"},
      {"vbr_xing.mp3", {{kPng, kBack}}, "png"},  // no front cover: the first there is
      {"sine_s16.wav", {{kJpeg, kFront}}, "jpg"},
      {"aiff.aiff", {{kPng, kFront}}, "png"},
      {"tagged.flac", {{kJpeg, kBack}, {kPng, kFront}}, "png"},
      {"vorbis.ogg", {{kJpeg, kFront}}, "jpg"},
      {"tagged.opus", {{kPng, kFront}}, "png"},
      {"tagged.m4a", {{kJpeg, 0}}, "jpg"},
      {"tagged.wma", {{kPng, kBack}, {kJpeg, kFront}}, "jpg"},
      {"rate22050.mp3", {{"not an image", kFront}}, ""},
      {"id3v1_cp1251.mp3", {}, ""},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string path = Copy(dir, c.fixture);
    // A case with no pictures leaves the copied fixture untouched.
    if (!c.pictures.empty()) Embed(path, c.pictures);
    const std::optional<Picture> picture = ReadCoverArt(path);
    if (std::string(c.extension).empty()) {
      EXPECT_FALSE(picture.has_value());
      continue;
    }
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->extension, c.extension);
    // The chosen picture's bytes must match the embedded ones exactly.
    EXPECT_EQ(picture->data, std::string(c.extension) == "png" ? kPng : kJpeg);
  }
}

TEST(CoverArt, SpecialAndMissingFilesHaveNone) {
  // A device, a missing path and a directory each give no picture.
  for (const char* path : {"/dev/zero", "/nonexistent/a.mp3", "/"}) {
    EXPECT_FALSE(ReadCoverArt(path).has_value()) << path;
  }
}

}  // namespace
}  // namespace orve::audio::test

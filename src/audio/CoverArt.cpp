/*
 * Finds the picture stored in a file's tags, using TagLib. Candidates checks which TagLib file
 * class the file is and collects each embedded picture with its picture type. ReadCoverArt skips
 * empty pictures and ones over kMaxPictureBytes. It takes the first front cover, else the first
 * usable picture, and keeps it only when ImageExtension recognises its leading bytes.
 */
#include "audio/CoverArt.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <string_view>
#include <vector>

#include "audio/TagLibGuard.h"

namespace orve::audio {
namespace {

// The front-cover code is 3 in ID3v2, FLAC and ASF alike.
constexpr int kFrontCover = 3;
// MP4 covr items carry no picture type, so they never match kFrontCover and are chosen only as the
// first usable picture.
constexpr int kUnknownType = -1;

struct Candidate {
  int type;
  TagLib::ByteVector data;
};

void FromId3v2(const TagLib::ID3v2::Tag* tag, std::vector<Candidate>& out) {
  if (tag == nullptr) return;
  for (const TagLib::ID3v2::Frame* frame : tag->frameListMap()["APIC"]) {
    // The dynamic_cast skips any frame in the APIC list that is not an AttachedPictureFrame.
    if (auto* apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame)) {
      out.push_back({static_cast<int>(apic->type()), apic->picture()});
    }
  }
}

void FromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures, std::vector<Candidate>& out) {
  for (const TagLib::FLAC::Picture* p : pictures) out.push_back({static_cast<int>(p->type()), p->data()});
}

std::vector<Candidate> Candidates(TagLib::File* file) {
  std::vector<Candidate> out;
  // The concrete file classes are tried first. Only a file matching none of them reaches the last
  // branch, which goes by the class of its tag.
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
    if (mpeg->hasID3v2Tag()) FromId3v2(mpeg->ID3v2Tag(), out);
  } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
    if (wav->hasID3v2Tag()) FromId3v2(wav->ID3v2Tag(), out);
  } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
    // The AIFF file's tag() is passed as the ID3v2 tag itself.
    if (aiff->hasID3v2Tag()) FromId3v2(aiff->tag(), out);
  } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
    FromFlacPictures(flac->pictureList(), out);
  } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
    const TagLib::MP4::Tag* tag = mp4->tag();
    if (tag != nullptr && tag->contains("covr")) {
      for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList()) {
        out.push_back({kUnknownType, art.data()});
      }
    }
  } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
    const TagLib::ASF::Tag* tag = asf->tag();
    if (tag != nullptr && tag->contains("WM/Picture")) {
      for (const TagLib::ASF::Attribute& a : tag->attribute("WM/Picture")) {
        const TagLib::ASF::Picture p = a.toPicture();
        if (p.isValid()) out.push_back({static_cast<int>(p.type()), p.picture()});
      }
    }
  } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag())) {
    FromFlacPictures(xiph->pictureList(), out);  // Vorbis, Opus, Speex, Ogg FLAC
  }
  return out;
}

}  // namespace

std::string ImageExtension(const std::string& data) {
  const std::string_view d(data);
  if (d.substr(0, 3) == "\xFF\xD8\xFF") return "jpg";
  if (d.substr(0, 8) == "\x89PNG\r\n\x1A\n") return "png";
  if (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a") return "gif";
  // Checking the size first keeps substr(8, 4) in range; on data shorter than 8 bytes it would
  // throw.
  if (d.size() > 12 && d.substr(0, 4) == "RIFF" && d.substr(8, 4) == "WEBP") return "webp";
  // Two signature bytes are accepted only when the data is longer than 26 bytes.
  if (d.size() > 26 && d.substr(0, 2) == "BM") return "bmp";
  return {};
}

std::optional<Picture> ReadCoverArt(const std::string& path) {
  if (!TagLibMayRead(path)) return std::nullopt;
  // The false argument skips reading audio properties, because only the tags are needed.
  TagLib::FileRef ref(path.c_str(), false);
  if (ref.isNull()) return std::nullopt;
  const std::vector<Candidate> candidates = Candidates(ref.file());
  const Candidate* chosen = nullptr;
  // Pictures of types 0 then 3 give the type 3 picture. Pictures of types 0 then 6 give the type 0
  // picture. An oversized front cover is skipped, and the earlier picture stays chosen.
  for (const Candidate& c : candidates) {
    if (c.data.isEmpty() || c.data.size() > kMaxPictureBytes) continue;
    if (chosen == nullptr) chosen = &c;
    if (c.type == kFrontCover) {
      chosen = &c;
      break;
    }
  }
  if (chosen == nullptr) return std::nullopt;
  Picture picture{{}, std::string(chosen->data.data(), chosen->data.size())};
  picture.extension = ImageExtension(picture.data);
  // When the chosen picture's bytes are not a known format, nothing is returned; no other
  // candidate is tried.
  if (picture.extension.empty()) return std::nullopt;
  return picture;
}

}  // namespace orve::audio

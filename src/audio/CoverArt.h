#pragma once
// The picture a file's tags carry (ID3v2 APIC in MP3, WAV and AIFF; MP4
// covr; FLAC and Ogg pictures; WMA WM/Picture), for players' controls on
// the desktop that show the album's cover.

#include <optional>
#include <string>

namespace orve::audio {

struct Picture {
  std::string extension;  // "jpg", "png", "gif", "bmp" or "webp", from the picture's own bytes
  std::string data;
};

// Larger than any real cover; a bigger picture is not taken.
inline constexpr size_t kMaxPictureBytes = 16u << 20;

// The front cover when the tags mark one, else the first picture. Nothing
// when the file has none, when it is not a regular file, or when the
// picture is not an image format known by its bytes. Reads the file: keep
// it off the UI thread.
std::optional<Picture> ReadCoverArt(const std::string& path);

// The image format of `data` by its first bytes; empty when unknown.
std::string ImageExtension(const std::string& data);

}  // namespace orve::audio

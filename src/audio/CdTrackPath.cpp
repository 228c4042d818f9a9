/*
 * Parses and builds CD track paths of the form "<disc>/TrackNN.cda". SplitCdTrackPath checks only
 * the last path component. IsCdTrackOfPresentDisc adds a stat of the disc part. CdTrackPathOf
 * writes such a name back.
 */
#include "audio/CdTrackPath.h"

#include <sys/stat.h>

#include <cctype>
#include <string_view>

namespace orve::audio {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<CdTrackPath> SplitCdTrackPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A slash at index 0, as in "/Track01.cda", would leave an empty disc name.
  if (slash == std::string::npos || slash == 0) return std::nullopt;  // a disc is named before it
  const std::string_view name = std::string_view(path).substr(slash + 1);
  // "Track" + two digits + ".cda"
  if (name.size() != 11 || !SameLetters(name.substr(0, 5), "track") || !SameLetters(name.substr(7), ".cda")) {
    return std::nullopt;
  }
  if (!IsDigit(name[5]) || !IsDigit(name[6])) return std::nullopt;
  // For example, "track07.CDA" gives 0 * 10 + 7 = 7.
  const int track = (name[5] - '0') * 10 + (name[6] - '0');
  if (track == 0) return std::nullopt;
  return CdTrackPath{path.substr(0, slash), track};
}

bool IsCdTrackOfPresentDisc(const std::string& path) {
  const std::optional<CdTrackPath> where = SplitCdTrackPath(path);
  struct stat st {};
  // A drive's block device or an image's regular file passes; a directory does not.
  return where && ::stat(where->disc.c_str(), &st) == 0 && (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode));
}

std::string CdTrackPathOf(const std::string& disc, int track) {
  // The "% 10" keeps exactly two digits: 5 gives "05", and 123 gives "23".
  const char digits[3] = {static_cast<char>('0' + track / 10 % 10), static_cast<char>('0' + track % 10), '\0'};
  return disc + "/Track" + digits + ".cda";
}

}  // namespace orve::audio

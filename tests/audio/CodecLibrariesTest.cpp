// FFmpeg's libraries are opened by the first call that needs them, not by
// the library's start, and FFmpeg then logs errors only.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace orve::audio::test {
namespace {

// The file of the loaded library whose name starts with `name`
// ("libavutil.so"), or "" when none is loaded.
std::string Loaded(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.compare(slash + 1, name.size(), name) == 0) return line.substr(line.find('/'));
  }
  return {};
}

TEST(CodecLibraries, OpenWhenFirstNeededAndLogErrorsOnly) {
  const std::vector<std::string> ffmpeg{"libavutil.so", "libswresample.so", "libavcodec.so", "libavformat.so"};
  if (!Loaded(ffmpeg[0]).empty()) GTEST_SKIP() << "an earlier test in this process has opened FFmpeg";
  Library lib(OutputChoice::Parse("null"));
  for (const std::string& name : ffmpeg) EXPECT_EQ(Loaded(name), "") << "opened with nothing played";
  // At 22050 Hz: opened, decoded and resampled, and its spectrum read.
  const Handle h = lib.OpenFile(Fixture("rate22050.mp3"));
  ASSERT_NE(h, kNoHandle) << lib.LastError();
  ASSERT_TRUE(lib.Play(h));
  ASSERT_TRUE(WaitFor([&] { return lib.Position(h) > 4096; }));
  std::vector<float> bins(512);
  EXPECT_EQ(lib.GetFft(h, bins.data(), 1024), 512);
  for (const std::string& name : ffmpeg) EXPECT_NE(Loaded(name), "") << name;

  void* util = dlopen(Loaded(ffmpeg[0]).c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(util, nullptr);
  const auto level = reinterpret_cast<int (*)()>(dlsym(util, "av_log_get_level"));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level(), 16);  // AV_LOG_ERROR: warnings about what FFmpeg skips stay off the terminal
  dlclose(util);
}

}  // namespace
}  // namespace orve::audio::test

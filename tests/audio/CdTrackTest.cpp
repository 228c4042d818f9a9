// Audio CD tracks, read from a CUE/BIN image the test writes: three tones
// of whole sectors. Through the real Library and libcdio: exact lengths,
// bit-exact decodes, playback in order, sample-exact seeks, and clean
// failures for a missing image, a track beyond the disc, a data track and a
// file that only looks like a track. A disc's list of audio tracks, and a
// track exported to WAV.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/CdDisc.h"
#include "audio/CdTrackPath.h"
#include "audio/MeasureFile.h"
#include "audio/MediaSource.h"
#include "audio/WavExport.h"
#include "support/CdImage.h"

namespace orve::audio::test {
namespace {

constexpr int kRate = orve::test::kCdRate;
// One step of a 16-bit sample on the float scale, where 32768 is full scale; float captures are
// compared to the references within this much.
constexpr float kLsb = 1.0f / 32768.0f;
constexpr auto& kTones = orve::test::kCdTones;

// Reads the handle's decoded samples to the end in blocks of 3000 values. ReadDecoded takes a size
// in bytes and returns the bytes it wrote, so n / 2 values of each block are kept. The loop ends
// on 0 or on a negative return, and the check after it accepts only 0, the end of the stream.
std::vector<int16_t> DecodeAll(Library& lib, Handle h) {
  std::vector<int16_t> out;
  std::vector<int16_t> block(3000);  // not a multiple of a sector
  int n = 0;
  while ((n = lib.ReadDecoded(h, block.data(), static_cast<int>(block.size() * 2))) > 0) {
    out.insert(out.end(), block.begin(), block.begin() + n / 2);
  }
  EXPECT_EQ(n, 0);
  return out;
}

// Zero crossings of the left channel upward, per second.
double Pitch(const std::vector<float>& stereo, int64_t from, int64_t frames) {
  int crossings = 0;
  for (int64_t i = from + 1; i < from + frames; ++i) {
    if (stereo[2 * (i - 1)] < 0.0f && stereo[2 * i] >= 0.0f) ++crossings;
  }
  return static_cast<double>(crossings) * kRate / static_cast<double>(frames);
}

// Writes a CUE/BIN image into a scratch directory before each test. tracks_ holds each track's
// interleaved left/right 16-bit samples as they were written, and the decode and playback checks
// compare against them. Track(n) gives the track's path inside the cue sheet, and Frames(n) gives
// its length from the 1-based tone table.
class CdImage : public ::testing::Test {
 protected:
  void SetUp() override { tracks_ = orve::test::WriteCdImage(Cue()); }
  std::string Cue() const { return dir_.File("disc.cue"); }
  // The "0" is fixed, so this forms a two-digit name only for n from 1 to 9. Track(4) is used for
  // a track beyond the three-track disc.
  std::string Track(int n) const { return Cue() + "/Track0" + std::to_string(n) + ".cda"; }
  static int64_t Frames(int n) { return int64_t{kTones[n - 1].sectors} * orve::test::kCdFramesPerSector; }

  ScratchDir dir_;
  // The samples of track n are at index n - 1.
  std::vector<std::vector<int16_t>> tracks_;
};

TEST(CdTrackPath, SplitsTheDiscFromTheTrack) {
  struct Case {
    const char* path;
    const char* disc;  // nullptr: not a CD track
    int track;
  };
  // The accepted paths have exactly two digits from 01 to 99, "track" and ".cda" in any letter
  // case, and a non-empty disc part before the last slash. Each rejected path breaks one of these
  // rules; for example, "/Track01.cda" has an empty disc part.
  const Case cases[] = {
      {"/dev/sr0/Track01.cda", "/dev/sr0", 1},
      {"/home/u/album.cue/Track03.cda", "/home/u/album.cue", 3},
      {"/home/u/album.cue/tRACK12.CDA", "/home/u/album.cue", 12},
      {"disc.cue/Track99.cda", "disc.cue", 99},
      {"/dev/sr0/Track00.cda", nullptr, 0},
      {"/dev/sr0/Track1.cda", nullptr, 0},
      {"/dev/sr0/Track001.cda", nullptr, 0},
      {"/dev/sr0/TrackA1.cda", nullptr, 0},
      {"/dev/sr0/Track01.wav", nullptr, 0},
      {"/dev/sr0/MyTrack01.cda", nullptr, 0},
      {"Track01.cda", nullptr, 0},
      {"/Track01.cda", nullptr, 0},
      {"/music/song.mp3", nullptr, 0},
  };
  // SplitCdTrackPath and IsCdTrackPath must both agree with the table for each path.
  for (const Case& c : cases) {
    const std::optional<CdTrackPath> split = SplitCdTrackPath(c.path);
    EXPECT_EQ(split.has_value(), c.disc != nullptr) << c.path;
    EXPECT_EQ(IsCdTrackPath(c.path), c.disc != nullptr) << c.path;
    if (split && c.disc != nullptr) {
      EXPECT_EQ(split->disc, c.disc) << c.path;
      EXPECT_EQ(split->track, c.track) << c.path;
    }
  }
}

TEST(CdTrackPath, IsMadeOfADiscAndATrack) {
  EXPECT_EQ(CdTrackPathOf("/dev/sr0", 7), "/dev/sr0/Track07.cda");
  EXPECT_EQ(CdTrackPathOf("/home/u/album.cue", 12), "/home/u/album.cue/Track12.cda");
  // Each track from 1 to 99, once padded to two digits by CdTrackPathOf, must split back into the
  // same disc and number.
  for (int track = 1; track <= 99; ++track) {
    const std::optional<CdTrackPath> back = SplitCdTrackPath(CdTrackPathOf("/dev/sr1", track));
    ASSERT_TRUE(back.has_value()) << track;
    EXPECT_EQ(back->disc, "/dev/sr1");
    EXPECT_EQ(back->track, track);
  }
}

TEST_F(CdImage, EveryTrackHasItsExactLengthAndNoTags) {
  Library lib(OutputChoice::Parse("null"));
  for (int n = 1; n <= 3; ++n) {
    // MeasureFile opens the track at once, and its length in seconds is frames / rate. The two are
    // compared exactly because a track is made of whole sectors.
    const FileMeasure m = MeasureFile(Track(n));
    EXPECT_TRUE(m.opened) << n;
    EXPECT_EQ(m.seconds, static_cast<double>(Frames(n)) / kRate) << n;
    EXPECT_TRUE(m.tags.title.empty() && m.tags.artist.empty()) << n;
    // Played, it opens when its channel first reads: its length is known from then on.
    const Handle h = lib.OpenFile(Track(n));
    ASSERT_NE(h, kNoHandle) << lib.LastError();
    // -1 means that the channel has not opened the track yet.
    EXPECT_EQ(lib.Length(h), -1) << n;
    ASSERT_TRUE(lib.Play(h));
    ASSERT_TRUE(WaitFor([&] { return lib.Length(h) >= 0; })) << n;
    // The length is in bytes, four per frame: two channels of 16 bits.
    EXPECT_EQ(lib.Length(h), Frames(n) * 4) << n;
    EXPECT_EQ(lib.OpenError(h), "") << n;
    lib.Pause(h);
    StreamInfo info;
    ASSERT_TRUE(lib.GetInfo(h, info));
    EXPECT_EQ(info.frequency, kRate);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(lib.GetTags(h).title, "");
    lib.Free(h);
  }
}

// Tracks queued together open on their channels' threads at once, beside
// the open dialog reading the disc: each must read the sheet whole.
TEST_F(CdImage, TracksOpenedOnManyThreadsAtOnceEachOpenWhole) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        // (t + i) % 3 shifts the starting track by thread, so different threads open different
        // tracks at the same moment.
        const int n = 1 + (t + i) % 3;
        const FileMeasure m = MeasureFile(Track(n));
        // Failures are counted in an atomic and checked once, after every thread has joined.
        if (!m.opened || m.seconds != static_cast<double>(Frames(n)) / kRate) ++failures;
        // The disc listing is read at the same time as the opens, so both read the cue sheet
        // concurrently.
        if (ReadCdContents(Cue()).audioTracks != std::vector<int>{1, 2, 3}) ++failures;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_F(CdImage, DecodingATrackGivesTheImagesSamples) {
  Library lib(OutputChoice::Parse("null"));
  for (int n = 1; n <= 3; ++n) {
    // Any letter case names the same track.
    const std::string path = n == 2 ? Cue() + "/track02.CDA" : Track(n);
    const Handle h = lib.OpenDecoder(path);
    ASSERT_NE(h, kNoHandle) << lib.LastError();
    // A decoder handle reports playing until its samples run out, and stopped after that.
    EXPECT_EQ(lib.IsActive(h), ActiveState::kPlaying);
    EXPECT_EQ(DecodeAll(lib, h), tracks_[n - 1]) << n;
    EXPECT_EQ(lib.Position(h), lib.Length(h));
    EXPECT_EQ(lib.IsActive(h), ActiveState::kStopped);
    lib.Free(h);
  }
}

TEST_F(CdImage, ASeekLandsOnTheExactSample) {
  Library lib(OutputChoice::Parse("null"));
  const Handle h = lib.OpenDecoder(Track(2));
  ASSERT_NE(h, kNoHandle) << lib.LastError();
  // Inside a sector, and back to an earlier one.
  for (const int64_t frame : {int64_t{33333}, Frames(2) / 2, int64_t{1}, Frames(2) - 5}) {
    ASSERT_TRUE(lib.SetPosition(h, frame * 4)) << frame;
    EXPECT_EQ(lib.Position(h), frame * 4);
    std::vector<int16_t> got(2 * 1000);
    const int n = lib.ReadDecoded(h, got.data(), static_cast<int>(got.size() * 2));
    const int64_t expected = std::min<int64_t>(1000, Frames(2) - frame);
    ASSERT_EQ(n, expected * 4) << frame;
    // The samples are interleaved, so frame f starts at value 2 * f.
    const auto from = tracks_[1].begin() + 2 * frame;
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 2 * expected, from)) << frame;
  }
  // A position one frame past the end is refused.
  EXPECT_FALSE(lib.SetPosition(h, (Frames(2) + 1) * 4));
}

class CdPlayback : public CdImage {
 protected:
  // The wav: output writes what is played into this file, which the playback tests read back.
  std::string Capture() const { return dir_.File("capture.wav"); }
  // The tracks' samples as the wav: sink holds them.
  std::vector<float> Reference(int n, int64_t from = 0) const {
    // The samples of track n from frame `from` to its end, converted by ToStereoFloat.
    std::vector<int16_t> pcm(tracks_[n - 1].begin() + 2 * from, tracks_[n - 1].end());
    return ToStereoFloat(pcm, 2);
  }
  // Snaps each float to the nearest multiple of 1/32768, so the captured output compares at 16-bit
  // steps. For example, 0.50001 * 32768 = 16384.33, which rounds to 16384 and gives 0.5.
  static std::vector<float> Rounded(std::vector<float> s) {
    for (float& x : s) x = std::nearbyint(x * 32768.0f) / 32768.0f;
    return s;
  }
};

TEST_F(CdPlayback, TracksPlayInOrderWithTheirPitches) {
  {
    // The Library lives in its own scope, so it is destroyed, and the capture file finished,
    // before the capture is read.
    Library lib(OutputChoice::Parse(("wav:" + Capture()).c_str()));
    for (int n = 1; n <= 3; ++n) {
      const Handle h = lib.OpenFile(Track(n));
      ASSERT_NE(h, kNoHandle) << lib.LastError();
      ASSERT_TRUE(PlayToEnd(lib, h)) << n;
      EXPECT_EQ(lib.Position(h), lib.Length(h)) << n;
      lib.Free(h);
    }
  }
  // The keyword struct is needed here because the fixture's member function Capture hides the type
  // of the same name.
  const struct Capture cap = ReadCapture(Capture());
  ASSERT_EQ(cap.rate, kRate);
  const std::vector<float> heard = WithoutSilence(Rounded(cap.samples), 64);
  std::vector<float> expected;
  for (int n = 1; n <= 3; ++n) {
    const std::vector<float> r = Reference(n);
    expected.insert(expected.end(), r.begin(), r.end());
  }
  // The heard samples must hold exactly the three tracks back to back. MaxDifference then bounds
  // every sample within one LSB.
  ASSERT_EQ(heard.size(), expected.size());
  EXPECT_LE(MaxDifference(heard, 0, expected, 0, static_cast<int64_t>(heard.size() / 2)), kLsb);
  int64_t start = 0;
  for (int n = 1; n <= 3; ++n) {
    // Each track's window starts where the previous one ended. Its pitch must be within 1% of its
    // tone.
    EXPECT_NEAR(Pitch(heard, start, Frames(n)), kTones[n - 1].hz, kTones[n - 1].hz * 0.01) << n;
    start += Frames(n);
  }
}

// Queued one after another, the tracks are heard as the disc holds them:
// not a frame missing or put in between.
TEST_F(CdPlayback, TracksQueuedOneAfterAnotherAreHeardWithoutAGap) {
  {
    Library lib(OutputChoice::Parse(("wav:" + Capture()).c_str()));
    const Handle one = lib.OpenFile(Track(1));
    const Handle two = lib.OpenFile(Track(2));
    const Handle three = lib.OpenFile(Track(3));
    ASSERT_TRUE(lib.Play(one));
    // Each track is queued to start when the one before it ends.
    ASSERT_TRUE(lib.PlayAfter(two, one));
    ASSERT_TRUE(lib.PlayAfter(three, two));
    // A handle cannot be queued after itself.
    EXPECT_FALSE(lib.PlayAfter(three, three));
    ASSERT_TRUE(WaitFor([&] { return lib.IsActive(three) == ActiveState::kStopped; }));
    EXPECT_EQ(lib.Position(three), lib.Length(three));
  }
  const std::vector<float> heard = Rounded(ReadCapture(Capture()).samples);
  int64_t first = 0;
  while (2 * first < static_cast<int64_t>(heard.size()) && heard[2 * first] == 0.0f) ++first;
  std::vector<float> expected;
  for (int n = 1; n <= 3; ++n) {
    const std::vector<float> r = Reference(n);
    expected.insert(expected.end(), r.begin(), r.end());
  }
  const auto frames = static_cast<int64_t>(expected.size() / 2);
  // The capture must hold every frame of the three tracks after the first sounding one.
  ASSERT_GE(static_cast<int64_t>(heard.size() / 2) - first, frames);
  EXPECT_LE(MaxDifference(heard, first, expected, 0, frames), kLsb);
}

// A track queued after one that goes away first never sounds; started
// without waiting, it plays at once.
TEST_F(CdPlayback, ATrackQueuedAfterOneFreedWaitsUntilStartedAlone) {
  Library lib(OutputChoice::Parse("null"));
  const Handle one = lib.OpenFile(Track(1));
  const Handle two = lib.OpenFile(Track(2));
  ASSERT_TRUE(lib.Play(one));
  ASSERT_TRUE(lib.PlayAfter(two, one));
  // One must be sounding before it is freed, so that two is still waiting on it.
  ASSERT_TRUE(WaitFor([&] { return lib.Position(one) > 0; }));
  lib.Free(one);
  // This gives two time to start, if it wrongly did, before the next checks.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Two is still at position 0 yet reports playing: it is waiting on a predecessor that no longer
  // exists.
  EXPECT_EQ(lib.Position(two), 0);
  EXPECT_EQ(lib.IsActive(two), ActiveState::kPlaying);
  // Queueing after kNoHandle starts the track at once.
  ASSERT_TRUE(lib.PlayAfter(two, kNoHandle));
  EXPECT_TRUE(WaitFor([&] { return lib.Position(two) > 0; }));
  EXPECT_FALSE(lib.PlayAfter(two, one));  // gone
}

TEST_F(CdPlayback, PlayingFromASeekStartsAtThatSample) {
  constexpr int64_t kFrom = 20001;  // inside a sector
  {
    Library lib(OutputChoice::Parse(("wav:" + Capture()).c_str()));
    const Handle h = lib.OpenFile(Track(3));
    ASSERT_NE(h, kNoHandle) << lib.LastError();
    // The position is set before Play, so the playback starts from that sample.
    ASSERT_TRUE(lib.SetPosition(h, kFrom * 4));
    ASSERT_TRUE(PlayToEnd(lib, h));
    EXPECT_EQ(lib.Position(h), lib.Length(h));
  }
  const std::vector<float> heard = WithoutSilence(Rounded(ReadCapture(Capture()).samples), 64);
  // The reference is track 3 from kFrom to its end, so the sample at kFrom must be the first one
  // heard.
  const std::vector<float> expected = Reference(3, kFrom);
  ASSERT_EQ(heard.size(), expected.size());
  EXPECT_LE(MaxDifference(heard, 0, expected, 0, static_cast<int64_t>(heard.size() / 2)), kLsb);
}

TEST_F(CdImage, WhatIsNoAudioTrackFailsWithItsReason) {
  // The same BIN is used, but the cue sheet marks track 2 as a data track.
  orve::test::WriteCdBin(dir_.File("data.bin"), tracks_);
  orve::test::WriteCdCue(dir_.File("data.cue"), {"AUDIO", "MODE1/2352", "AUDIO"});
  { std::ofstream(dir_.File("Track01.cda")) << "RIFF"; }  // what a copied Windows track is
  struct Case {
    std::string path;
    const char* reason;
  };
  // Each path is paired with text that its error must contain. "disc.bin" + "x" names a file that
  // does not exist, and Track(4) lies beyond the three-track disc.
  const Case cases[] = {
      {dir_.File("missing.cue") + "/Track01.cda", "no such disc"},
      {Track(4), "no track 04"},
      {dir_.File("data.cue") + "/Track02.cda", "data track"},
      {dir_.File("Track01.cda"), "not a CD drive or a disc image"},
      {dir_.File("disc.bin") + "x/Track01.cda", "no such disc"},
  };
  Library lib(OutputChoice::Parse("null"));
  for (const Case& c : cases) {
    // Played, it opens on its channel's thread: it fails there, and ends at once.
    const Handle h = lib.OpenFile(c.path);
    ASSERT_NE(h, kNoHandle) << c.path;
    EXPECT_EQ(lib.OpenError(h), "") << c.path;  // not tried yet
    ASSERT_TRUE(lib.Play(h));
    ASSERT_TRUE(WaitFor([&] { return lib.IsActive(h) == ActiveState::kStopped; })) << c.path;
    EXPECT_NE(lib.OpenError(h).find(c.reason), std::string::npos) << c.path << ": " << lib.OpenError(h);
    // A track whose open failed reports a length of 0, not the -1 of a track not yet opened.
    EXPECT_EQ(lib.Length(h), 0) << c.path;
    lib.Free(h);
    // OpenDecoder opens at once, so it fails right away, and LastError carries the same reason.
    EXPECT_EQ(lib.OpenDecoder(c.path), kNoHandle) << c.path;
    EXPECT_NE(lib.LastError().find(c.reason), std::string::npos) << c.path << ": " << lib.LastError();
    const FileMeasure m = MeasureFile(c.path);
    EXPECT_FALSE(m.opened) << c.path;
    // A track that cannot be measured reports negative seconds.
    EXPECT_LT(m.seconds, 0) << c.path;
  }
}

TEST_F(CdImage, ADiscListsItsAudioTracksOnly) {
  orve::test::WriteCdBin(dir_.File("data.bin"), tracks_);
  orve::test::WriteCdCue(dir_.File("data.cue"), {"AUDIO", "MODE1/2352", "AUDIO"});
  { std::ofstream(dir_.File("nobin.cue")) << "FILE \"none.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"; }
  struct Case {
    std::string disc;
    std::vector<int> tracks;
    CdProblem problem;
    const char* reason;  // nullptr: read
  };
  // A cue sheet with a data track lists only the audio tracks around it. A directory is not a
  // disc, and a sheet whose BIN is absent is a disc that cannot be read.
  const Case cases[] = {
      {Cue(), {1, 2, 3}, CdProblem::kNone, nullptr},
      {dir_.File("data.cue"), {1, 3}, CdProblem::kNone, nullptr},
      {dir_.File("missing.cue"), {}, CdProblem::kMissing, "no such disc"},
      {dir_.Path(), {}, CdProblem::kNotADisc, "not a CD drive or a disc image"},
      {dir_.File("nobin.cue"), {}, CdProblem::kUnreadable, "not a readable disc image"},
  };
  for (const Case& c : cases) {
    const CdContents contents = ReadCdContents(c.disc);
    EXPECT_EQ(contents.audioTracks, c.tracks) << c.disc;
    EXPECT_EQ(contents.problem, c.problem) << c.disc;
    if (c.reason == nullptr) {
      EXPECT_EQ(contents.error, "") << c.disc;
    } else {
      EXPECT_NE(contents.error.find(c.reason), std::string::npos) << c.disc << ": " << contents.error;
    }
  }
  // Each track the list names opens by its path.
  for (const int t : ReadCdContents(dir_.File("data.cue")).audioTracks) {
    std::string error;
    // Each listed track must open through OpenMediaSource as 16-bit output.
    EXPECT_NE(OpenMediaSource(CdTrackPathOf(dir_.File("data.cue"), t), Decoder::Output::kS16, error), nullptr) << error;
  }
}

TEST_F(CdImage, ATrackExportedToWavHoldsTheImagesSamples) {
  // It starts at -1, so the check can only pass if the callback was called and its last call
  // reported 100.
  int lastPercent = -1;
  // The progress callback records each percentage and returns true.
  const WavExportResult r = DecodeToWav(Track(2), dir_.File("Track02.wav"), [&](int p) {
    lastPercent = p;
    return true;
  });
  ASSERT_EQ(r.error, WavExportError::kNone) << r.detail;
  EXPECT_EQ(lastPercent, 100);
  std::ifstream in(dir_.File("Track02.wav"), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must be the header followed by 2 bytes for each sample value of track 2.
  ASSERT_EQ(bytes.size(), kWavHeaderBytes + tracks_[1].size() * 2);
  // The header for two channels at kRate and 16 bits, with the data size in bytes.
  const auto header = WavHeader(2, kRate, 16, static_cast<uint32_t>(tracks_[1].size() * 2));
  EXPECT_TRUE(std::equal(header.begin(), header.end(), reinterpret_cast<const uint8_t*>(bytes.data())));
  std::vector<int16_t> samples(tracks_[1].size());
  std::memcpy(samples.data(), bytes.data() + kWavHeaderBytes, samples.size() * 2);  // little-endian, as the machine
  EXPECT_EQ(samples, tracks_[1]);
}

}  // namespace
}  // namespace orve::audio::test

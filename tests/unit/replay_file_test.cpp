// The recorded-game file: what is written reads back the same, runs of repeated frames cost next to
// nothing, and a file that is cut short, damaged or made up is refused with a message, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "replay/replay_file.h"
#include "replay/replay_input.h"
#include "platform/headless/headless_input.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// A log as the recording wrapper writes it: `frames` frames of a few answers each, with a key press
// now and then, a stick that moves, and one event.
Replay SampleReplay(int frames) {
  HeadlessInput real;
  real.SetJoyCount(1);
  for (int f = 10; f < frames; f += 37) real.TapKey(f, 'A');
  real.SetJoyAxis(frames / 2, 0, 1, -0.375f);
  ReplayInput in(real);
  in.StartRecording();
  for (int f = 0; f < frames; ++f) {
    in.KeyDown('S');
    in.KeyHit('A');
    in.MouseX();
    in.JoyAxis(0, 1);
    if (f == frames / 3) in.RecordEvent("menu outcome");
    in.Poll();
  }
  in.QuitRequested();
  Replay r;
  r.programVersion = "5.0";
  r.difficulty = 2;
  r.score = 123456;
  r.frames = in.frame();
  r.setup = "set-up block";
  r.checks = {{500, 0x0123456789abcdefULL}, {1000, 42}};
  r.log = in.Stop();
  return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const Replay r = SampleReplay(1200);
  Replay back;
  std::string error;
  ASSERT_TRUE(DecodeReplay(EncodeReplay(r), back, error)) << error;
  EXPECT_EQ(back, r);

  test::TempWorkDir dir;
  ASSERT_TRUE(SaveReplay("game.qvr", r));
  Replay loaded;
  ASSERT_TRUE(LoadReplay("game.qvr", loaded, error)) << error;
  EXPECT_EQ(loaded, r);
}

TEST(ReplayFile, RepeatedFramesCostNextToNothing) {
  HeadlessInput real;
  ReplayInput in(real);
  in.StartRecording();
  for (int f = 0; f < 50000; ++f) {
    for (int k = 0; k < 20; ++k) in.KeyDown(k);
    in.Poll();
  }
  Replay r;
  r.setup = "x";
  r.frames = in.frame();
  r.log = in.Stop();
  ASSERT_GT(r.log.size(), 2'000'000u);
  EXPECT_LT(EncodeReplay(r).size(), 200u);
}

TEST(ReplayFile, DamagedFilesAreRefusedWithAMessage) {
  const std::string good = EncodeReplay(SampleReplay(300));
  std::string error;
  Replay r;
  // Every way of cutting the file short.
  for (std::size_t n = 0; n < good.size(); ++n) {
    error.clear();
    EXPECT_FALSE(DecodeReplay(good.substr(0, n), r, error)) << "cut at " << n;
    EXPECT_FALSE(error.empty()) << "cut at " << n;
  }
  // Every single byte changed.
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x5a);
    error.clear();
    if (!DecodeReplay(bad, r, error)) {
      EXPECT_FALSE(error.empty()) << "byte " << i;
    }
  }
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string newer = good;
  newer[4] = 2;
  std::string liar = good;  // claims a body of 64 MiB in a few hundred bytes
  liar[8] = 0;
  liar[9] = 0;
  liar[10] = 0;
  liar[11] = 4;
  const Case cases[] = {
      {"empty", "", "not a recorded game"},
      {"a text file", "[Windowed]\r\nFalse\r\n", "not a recorded game"},
      {"a newer format", newer, "newer format"},
      {"a size it does not hold", liar, "damaged"},
      {"garbage after the header", good.substr(0, 12) + std::string(500, 'x'), "damaged"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(DecodeReplay(c.bytes, r, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
  test::TempWorkDir dir;
  EXPECT_FALSE(LoadReplay("missing.qvr", r, error));
  EXPECT_EQ(error, "cannot be read");
}

TEST(ReplayInputLog, PlaybackGivesTheRecordedAnswersAndStopsWhereTheGameAsksOtherwise) {
  HeadlessInput real;
  real.TapKey(2, 'A');
  real.SetJoyAxis(1, 0, 3, 0.25f);
  ReplayInput in(real);
  in.StartRecording();
  for (int f = 0; f < 3; ++f) {
    in.Poll();
    in.KeyHit('A');
    in.JoyAxis(0, 3);
  }
  const std::string log = in.Stop();

  in.StartPlaying(log);
  int hits = 0;
  for (int f = 0; f < 3; ++f) {
    in.Poll();
    hits += in.KeyHit('Z');  // the key asked does not matter: the answers come in order
    EXPECT_EQ(in.JoyAxis(0, 3), 0.25f);
  }
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(in.ended());
  EXPECT_TRUE(in.logFinished());
  in.Poll();  // one frame too many
  EXPECT_TRUE(in.ended());
  EXPECT_TRUE(in.QuitRequested()) << "an ended playback winds the game down";
  EXPECT_NE(in.error().find("ends at frame 3"), std::string::npos) << in.error();

  in.StartPlaying(log);
  in.Poll();
  in.MouseX();  // not what was asked in the recording
  EXPECT_TRUE(in.ended());
  EXPECT_NE(in.error().find("does not fit"), std::string::npos) << in.error();
}

}  // namespace
}  // namespace qv

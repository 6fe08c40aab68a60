/*
 * Packs a Replay into a file: a 12-byte head (magic, format version, size of the uncompressed
 * body) followed by the deflated body. The body holds the header fields, the world checks and the
 * input log, with the log stored as runs. DecodeReplay reverses EncodeReplay. It bounds each count
 * and size before allocating, and it replaces the caller's Replay only after the whole body has
 * been read and the log splits back into whole frames.
 */
#include "replay/replay_file.h"

#include <algorithm>

#include "platform/compress.h"
#include "platform/text_file.h"
#include "replay/byte_codec.h"
#include "replay/replay_input.h"

namespace qv {

namespace {

constexpr std::string_view kMagic = "QVRP";
constexpr std::size_t kMaxBodyBytes = 64u << 20;  // hours of play
constexpr std::size_t kMaxFileBytes = 16u << 20;
// 50 × 60 × 60 × 24 = 4,320,000 frames.
constexpr int kMaxFrames = 50 * 60 * 60 * 24;     // a day of play

}  // namespace

std::string EncodeReplay(const Replay& replay) {
  ByteWriter body;
  body.String(replay.programVersion);
  body.Signed(replay.difficulty);
  body.Signed(replay.score);
  body.Varint(static_cast<std::uint64_t>(std::max(replay.frames, 0)));
  body.String(replay.setup);
  body.Varint(replay.checks.size());
  for (const ReplayCheck& c : replay.checks) {
    body.Varint(static_cast<std::uint64_t>(std::max(c.frame, 0)));
    body.U64(c.hash);
  }
  std::vector<std::string_view> frames;
  if (!SplitLogFrames(replay.log, frames)) frames = {replay.log};  // never: the log is ours
  ByteWriter runs;
  std::uint64_t runCount = 0;
  // A frame equal to the one before it starts a repeat run (kind 0 with a count); any other frame
  // is stored whole (kind 1). For frames A A A B this gives kind 1 A, kind 0 2, kind 1 B, so
  // runCount is 3.
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t n = 0;
    while (i > 0 && i + n < frames.size() && frames[i + n] == frames[i - 1]) ++n;
    if (n > 0) {
      runs.U8(0);
      runs.Varint(n);
      i += n;
    } else {
      runs.U8(1);
      runs.String(frames[i]);
      i += 1;
    }
    runCount += 1;
  }
  body.Varint(runCount);
  body.Bytes(runs.bytes());

  ByteWriter file;
  file.Bytes(kMagic);
  file.U32(kReplayFormatVersion);
  // The uncompressed size is stored so that the reader can check it and pass it to Inflate.
  file.U32(static_cast<std::uint32_t>(body.bytes().size()));
  file.Bytes(Deflate(body.bytes()));
  return file.bytes();
}

bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != kMagic) {
    error = "not a recorded game";
    return false;
  }
  ByteReader head(bytes.substr(4, 8));
  const std::uint32_t version = head.U32();
  const std::uint32_t size = head.U32();
  if (version != kReplayFormatVersion) {
    error = "recorded in a newer format (" + std::to_string(version) + ")";
    return false;
  }
  const std::string_view packed = bytes.substr(12);
  // deflate shrinks by 1032 to 1 at best: a size beyond that is a lie, and is not allocated.
  if (size > kMaxBodyBytes || size > packed.size() * 1100 + 64) {
    error = "damaged (it claims more than it holds)";
    return false;
  }
  const std::optional<std::string> body = Inflate(packed, size);
  if (!body) {
    error = "damaged or cut short";
    return false;
  }

  Replay out;
  ByteReader r(*body);
  out.programVersion = std::string(r.String(64));
  // Out-of-range header values are clamped, not refused; a bad count instead fails the reader.
  out.difficulty = static_cast<int>(std::clamp<std::int64_t>(r.Signed(), -1, 3));
  out.score = static_cast<int>(std::clamp<std::int64_t>(r.Signed(), -(1LL << 31), (1LL << 31) - 1));
  out.frames = r.Count(kMaxFrames);
  out.setup = std::string(r.String(kMaxBodyBytes));
  // At most one check per kReplayCheckInterval frames over the longest allowed game, plus one.
  const int checkCount = r.Count(kMaxFrames / kReplayCheckInterval + 1);
  // Each check takes at least 9 bytes: a count beyond the body's size is refused before reserving.
  if (!r.failed() && static_cast<std::size_t>(checkCount) * 9 <= body->size()) out.checks.reserve(checkCount);
  for (int i = 0; i < checkCount && !r.failed(); ++i) {
    ReplayCheck c;
    c.frame = r.Count(kMaxFrames);
    c.hash = r.U64();
    out.checks.push_back(c);
  }
  const int runCount = r.Count(kMaxFrames);
  std::string_view previous;
  bool havePrevious = false;
  long framesSeen = 0;
  // A kind 0 run copies the last stored frame n times; previous views into body, which outlives
  // the loop.
  for (int i = 0; i < runCount && !r.failed(); ++i) {
    const std::uint8_t kind = r.U8();
    if (kind == 0) {
      const int n = r.Count(kMaxFrames);
      framesSeen += n;
      // A repeat is refused when nothing came before it, when it is empty or zero, when it would
      // take the frame total past the day's limit, or when it would grow the log beyond the body
      // cap.
      if (!havePrevious || previous.empty() || n == 0 || framesSeen > kMaxFrames + 1L ||
          previous.size() * static_cast<std::size_t>(n) > kMaxBodyBytes - out.log.size()) {
        error = "damaged (a repeat of nothing, or too long)";
        return false;
      }
      for (int k = 0; k < n; ++k) out.log.append(previous);
    } else if (kind == 1) {
      previous = r.String(kMaxBodyBytes);
      havePrevious = true;
      framesSeen += 1;
      out.log.append(previous);
    } else {
      error = "damaged (unknown frame record)";
      return false;
    }
  }
  // Bytes left over after the last run count as damage, just as a short body does.
  if (r.failed() || !r.AtEnd()) {
    error = "damaged or cut short";
    return false;
  }
  std::vector<std::string_view> frames;
  if (!SplitLogFrames(out.log, frames)) {
    error = "damaged (its input log is not whole)";
    return false;
  }
  if (out.setup.empty()) {
    error = "damaged (no settings)";
    return false;
  }
  // On every failure above, the caller's Replay is left untouched and only error is set.
  replay = std::move(out);
  return true;
}

bool SaveReplay(const std::string& path, const Replay& replay) { return WriteFileAtomic(path, EncodeReplay(replay)); }

bool LoadReplay(const std::string& path, Replay& replay, std::string& error) {
  // The file is capped below the body cap because what it holds is compressed.
  const std::optional<std::string> bytes = ReadFileBytes(path, kMaxFileBytes);
  if (!bytes) {
    error = "cannot be read";
    return false;
  }
  return DecodeReplay(*bytes, replay, error);
}

}  // namespace qv

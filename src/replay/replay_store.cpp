/*
 * Builds the paths of recorded games and keeps the score table's per-row files in step with its
 * rows. Both writers create the folder first. StoreRowReplay shifts the existing files one place
 * down before writing the new game into its row.
 */
#include "replay/replay_store.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "scoring/high_scores.h"

namespace qv {

namespace {

// Errors land in `ec` rather than throwing. Success means the folder exists afterwards, so a
// folder that was already there counts.
bool MakeFolder() {
  std::error_code ec;
  std::filesystem::create_directories(kReplayFolder, ec);
  return std::filesystem::is_directory(kReplayFolder, ec);
}

}  // namespace

std::string LastReplayPath() { return std::string(kReplayFolder) + "/last.qvr"; }

std::string RowReplayPath(int difficulty, int row) {
  const std::string_view name = DifficultyName(difficulty);
  // An unknown difficulty name or a row outside the table gives an empty path, which
  // StoreRowReplay takes as a refusal. For example, "Hard" with row 0 gives "replays/hard-1.qvr".
  if (name.empty() || row < 0 || row >= kHighScorePlaces) return {};
  std::string lower;
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return std::string(kReplayFolder) + "/" + lower + "-" + std::to_string(row + 1) + ".qvr";
}

bool SaveLastReplay(const Replay& replay) { return MakeFolder() && SaveReplay(LastReplayPath(), replay); }

bool StoreRowReplay(int difficulty, int row, const Replay& replay) {
  const std::string target = RowReplayPath(difficulty, row);
  if (target.empty() || !MakeFolder()) return false;
  std::error_code ec;
  // The last row's file goes first, and the loop then works upward, so each rename's target is
  // already free. With ten places and row 7: remove row 9, move 8 to 9, move 7 to 8, then write
  // row 7.
  std::filesystem::remove(RowReplayPath(difficulty, kHighScorePlaces - 1), ec);
  for (int r = kHighScorePlaces - 2; r >= row; --r) {
    const std::string from = RowReplayPath(difficulty, r);
    const std::string to = RowReplayPath(difficulty, r + 1);
    // A row without a file (played before games were recorded) leaves none behind it either.
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    else std::filesystem::remove(to, ec);
  }
  // Only this final write decides the result; filesystem errors during the shift are ignored.
  return SaveReplay(target, replay);
}

}  // namespace qv

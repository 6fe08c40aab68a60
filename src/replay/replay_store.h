// Where recorded games are kept: "replays/" in the folder of the score table. "last.qvr" is the last
// game played; "<difficulty>-<place>.qvr" ("easy-1.qvr" ... "hard-10.qvr") is the game that made that
// place of the table, moved down with its row when a better game pushes the row down.
#pragma once

#include <string>

#include "replay/replay_file.h"

namespace qv {

inline constexpr const char* kReplayFolder = "replays";

std::string LastReplayPath();
// The file of a place (row 0..9) of a difficulty's table; empty outside the table.
std::string RowReplayPath(int difficulty, int row);

// Each write goes through a temporary file and a rename. False when the folder or the file cannot be
// written; the game goes on either way.
bool SaveLastReplay(const Replay& replay);
// A game entered the table at `row`: the files of the rows from there down move one place down (the
// tenth place's file goes, as its row does), and the game's own file takes the row.
bool StoreRowReplay(int difficulty, int row, const Replay& replay);

}  // namespace qv

// Quorvax: the process entry. Reads the command line, finds the game's folders, and runs the program
// on the real devices.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/sdl/program_folders.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

// --replay FILE [--verify]. The file is looked for where the command was given, then in the folder
// of the player's files (where replays/ is).
int RunReplayCommand(const qv::CommandLine& line, const qv::LaunchOptions& options) {
  const qv::ProgramFolders folders = qv::FindProgramFolders();
  std::string path = line.replayFile;
  std::error_code ec;
  // The name is first tried as given, from where the command was run; the player's files folder is
  // prefixed only when the name is missing there but exists under it. Otherwise the given name
  // stays, so a load error names the file as typed.
  if (!std::filesystem::exists(path, ec) && std::filesystem::exists(folders.files + path, ec)) path = folders.files + path;
  qv::Replay replay;
  std::string error;
  if (!qv::LoadReplay(path, replay, error)) {
    std::fprintf(stderr, "quorvax: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  qv::PlaybackResult result;
  // Verification plays the replay back without a window or sound device. The normal start-up and
  // the saving on exit are both skipped.
  if (line.verify) {
    qv::HeadlessPlatform hp;
    qv::Game game(hp.platform);
    qv::PrepareForPlayback(game);
    result = qv::PlayBack(game, replay);
  } else {
    // `result` is filled inside the callback through the reference capture. A non-zero status from
    // the SDL run ends the command before anything is printed.
    const int status = qv::RunOnSdlPlatform(folders, [&](qv::Platform& platform) {
      qv::Game game(platform);
      return qv::WatchReplay(game, options, replay, result);
    });
    if (status != 0) return status;
  }
  std::printf("score %d frames %d\n", result.score, result.frames);
  // A viewer who quits partway through is not reported as a mismatch.
  if (!result.matches && !result.leftByViewer)
    std::fprintf(stderr, "quorvax: %s: %s\n", path.c_str(), qv::DescribePlayback(result).c_str());
  // Watching always exits with 0. Only `--verify` turns a mismatch into status 1.
  if (!line.verify) return 0;
  if (result.matches) std::printf("as recorded: score %d frames %d\n", replay.score, replay.frames);
  return result.matches ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // `argv + 1` skips the program name, so the parser sees only the arguments.
  const qv::CommandLine line = qv::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case qv::CommandLine::Action::Error:
      // Status 2 marks a bad command line, apart from the 1 used for run-time failures.
      std::fprintf(stderr, "quorvax: %s\n\n%s", line.error.c_str(), qv::UsageText(qv::FindProgramFolders().files).c_str());
      return 2;
    case qv::CommandLine::Action::Help:
      std::printf("%s", qv::UsageText(qv::FindProgramFolders().files).c_str());
      return 0;
    case qv::CommandLine::Action::Version:
      std::printf("%s\n", qv::VersionLine().c_str());
      return 0;
    case qv::CommandLine::Action::Play:
      break;
  }
  const qv::LaunchOptions options{line.windowed};
  // A replay file takes the replay path instead of normal play.
  if (!line.replayFile.empty()) return RunReplayCommand(line, options);
  return qv::RunOnSdlPlatform(qv::FindProgramFolders(), [&options](qv::Platform& platform) {
    qv::Game game(platform);
    return qv::RunProgram(game, options);
  });
}

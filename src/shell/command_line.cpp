/*
 * Turns the program's arguments into a CommandLine and supplies the help and version text.
 * ParseCommandLine reads the arguments once, left to right, setting fields as it goes. An unknown
 * option, or a --replay with no file, stops it at once with Action::Error and a message. Whether
 * --verify has a --replay to go with is checked only after every argument is read.
 */
#include "shell/command_line.h"

#include "scoring/high_scores.h"

namespace qv {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Marks the result an error and returns a copy of it, so whatever the earlier arguments set
  // stays in the returned value.
  const auto fail = [&line](std::string why) {
    line.action = CommandLine::Action::Error;
    line.error = std::move(why);
    return line;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--replay") {
      // The next argument is taken as the file whatever it says; only a missing or empty one
      // fails.
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail("--replay needs the file of a recorded game");
      line.replayFile = args[++i];
    } else if (arg == "--verify") {
      line.verify = true;
    } else if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::Help;
    } else if (arg == "--version") {
      // Help wins in either order: --help after --version overwrites it, and --version after
      // --help leaves it alone.
      if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
    } else if (arg == "--windowed") {
      line.windowed = true;
    } else if (arg == "--fullscreen") {
      // The later of --windowed and --fullscreen wins; with neither, windowed stays empty.
      line.windowed = false;
    } else {
      return fail("unknown option: " + arg);
    }
  }
  // This is checked after the loop, so --verify may come before --replay.
  if (line.verify && line.replayFile.empty()) return fail("--verify goes with --replay FILE");
  return line;
}

std::string VersionLine() { return "Quorvax " + std::string(kVersionText); }

std::string UsageText(const std::string& filesFolder) {
  return "Usage: quorvax [--windowed | --fullscreen] [--replay FILE [--verify]] [--help] [--version]\n"
         "\n"
         "  --windowed     play in a window this time (the saved settings are not changed)\n"
         "  --fullscreen   play full screen this time (the saved settings are not changed)\n"
         "  --replay FILE  watch a recorded game, then print its score and frame count and leave\n"
         "                 (Escape leaves, F fast-forwards, P pauses)\n"
         "  --verify       with --replay: play it without a window as fast as possible; the exit\n"
         "                 status is 1 when it does not end as recorded\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "\n"
         "Settings, colours, high scores and errors.txt are kept in:\n"
         "  " + filesFolder + "\n"
         "and every game is recorded in its replays/ folder: last.qvr is the last game, easy-1.qvr to\n"
         "hard-10.qvr the games of the score table.\n"
         "(a gamecontrollerdb.txt there adds mappings for unknown pads, and a gfx/user/ folder there\n"
         "holds your own images for the \"User\" image set)\n"
         "\n"
         "Keys: the bomb key (Space) starts a game; Escape opens the menu; Alt+Enter switches between\n"
         "full screen and a window. Default controls: S D E X move, the arrow keys fire (keyboard), or\n"
         "S D E X move and the mouse aims, left button fires, right button bombs (keys and mouse).\n"
         "F3 grid style, F4 stars, F5 particle gravity, F6 particle style.\n";
}

}  // namespace qv

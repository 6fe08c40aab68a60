#include "themes.h"

#include "audio/music_files.h"

namespace qv::music {

const std::vector<Theme>& Themes() {
  static const std::vector<Theme> themes = [] {
    std::vector<Theme> list(kMusicThemes);

    // Attract: calm and inviting. Slow, half-time drums that arrive late, a long-held bass and a
    // flowing arpeggio with echoes over a soft pad. Am F C G, then Dm F Am G, then Am F Dm Em back.
    Theme& attract = list[0];
    attract.file = kMusicFiles[0];
    attract.mood = "calm";
    attract.bpm = 96.0;
    attract.root = 45;  // A2
    attract.kick = "x.........x.....";
    attract.snare = "........x.......";
    attract.hats = "..x...x...x...x.";
    attract.bass = "R-------R---5---";
    attract.arp = "0123210123432123";
    attract.leadRhythm = "x---..x-x---....x-----..x-x-x---";
    attract.swing = 0.12;
    attract.peakDb = -5.0;
    attract.bassCutoff = 220.0;
    attract.arpCutoff = 1100.0;
    attract.seed = 0x51a7u;
    attract.sections = {
        {8, {0, 5, 2, 6}, "PAB"},
        {8, {0, 5, 2, 6}, "PABH"},
        {8, {0, 5, 2, 6}, "CPABKH"},
        {8, {3, 5, 0, 6}, "PABKHSL"},
        {8, {0, 5, 3, 4}, "PABL"},
    };

    // In game: driving. Four on the floor, sixteenth hats, a rolling octave bass, a fast arpeggio,
    // a lead on top; one breakdown of pad and arpeggio before the build back. Em D C D and Em Am C Bm.
    Theme& game = list[1];
    game.file = kMusicFiles[1];
    game.mood = "driving";
    game.bpm = 132.0;
    game.root = 40;  // E2
    game.kick = "X...x...X...x...";
    game.snare = "....x.......x..x";
    game.hats = "xxoxxxoxxxoxxxoX";
    game.bass = "RROR.RORRROR.ROR";
    game.arp = "0123401234012340";
    game.leadRhythm = "x-x-x---x-x-x-x-x---x---x-x-x---";
    game.bassCutoff = 380.0;
    game.arpCutoff = 1700.0;
    game.seed = 0x6a3eu;
    game.sections = {
        {8, {0, 6, 5, 6}, "CKHB"},
        {8, {0, 6, 5, 6}, "KSHBA"},
        {8, {0, 3, 5, 4}, "CKSHBAL"},
        {8, {5, 2, 6, 0}, "PA"},
        {8, {5, 2, 6, 0}, "PAKB"},
        {8, {0, 6, 5, 6}, "CKSHBAPL"},
        {8, {0, 3, 5, 6}, "KSHBAP"},
    };

    // Name entry: short phrases, celebratory. Major key, clap on two and four, open hats on the
    // off-beat, a bouncing octave bass and a bright bell-like lead. D A Bm G and G A D Bm.
    Theme& nameEntry = list[2];
    nameEntry.file = kMusicFiles[2];
    nameEntry.mood = "celebratory";
    nameEntry.bpm = 124.0;
    nameEntry.root = 38;  // D2
    nameEntry.major = true;
    nameEntry.kick = "x...x...x...x...";
    nameEntry.snare = "....X.......X...";
    nameEntry.hats = "..o...o...o...o.";
    nameEntry.bass = "R.O.R.O.R.O.R.O.";
    nameEntry.arp = "0234024302340243";
    nameEntry.leadRhythm = "x-x-x-x-x---x---x-x-x-x-x-------";
    nameEntry.bassCutoff = 420.0;
    nameEntry.arpCutoff = 2000.0;
    nameEntry.seed = 0x2b9du;
    nameEntry.sections = {
        {8, {0, 4, 5, 3}, "CPAKH"},
        {8, {0, 4, 5, 3}, "KSHBAP"},
        {8, {0, 4, 5, 3}, "CKSHBAPL"},
        {8, {3, 4, 0, 5}, "PAL"},
        {8, {3, 4, 0, 5}, "KSHBAPL"},
        {8, {0, 4, 5, 3}, "CKSHBAP"},
    };
    return list;
  }();
  return themes;
}

}  // namespace qv::music

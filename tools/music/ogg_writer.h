// Encodes mono PCM as Ogg Vorbis. The same input always gives the same bytes (fixed stream serial
// number, fixed encoder settings), so the build's music never changes unless a theme does.
#pragma once

#include <string>
#include <vector>

namespace qv::music {

// Writes one loop of music (samples -1..1 at sampleRate) with kLoopMargin samples of it repeated on
// either side: the end of the loop before its start, its start again after its end. The LOOPSTART
// and LOOPLENGTH comments tell the player where the loop lies, so it never plays the stream's first
// or last samples, where the encoder's blocks have nothing to overlap with and can leave a click.
// Written to a temporary file beside the target and renamed over it. Returns false when the file
// could not be written or the encoder refused the settings.
inline constexpr int kLoopMargin = 4096;
bool WriteLoopingOggVorbis(const std::string& path, const std::vector<double>& loop, int sampleRate, float quality);

}  // namespace qv::music

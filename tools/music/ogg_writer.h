// Encodes mono PCM as Ogg Vorbis. The same input always gives the same bytes (fixed stream serial
// number, fixed encoder settings), so the build's music never changes unless a theme does.
#pragma once

#include <string>
#include <vector>

namespace qv::music {

// Samples are -1..1 at sampleRate. Written to a temporary file beside the target and renamed over it.
// Returns false when the file could not be written or the encoder refused the settings.
bool WriteOggVorbis(const std::string& path, const std::vector<double>& samples, int sampleRate, float quality);

}  // namespace qv::music

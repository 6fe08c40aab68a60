// Any bytes as a recorded game ("*.qvr"): reading must not crash or allocate beyond reason; what reads
// must write and read back unchanged; and a short one is played on the headless devices, where a
// log that does not fit the game, or settings and sizes out of every range, must end the playback
// with a message and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "replay/replay.h"
#include "shell/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::Replay replay;
  std::string error;
  if (!qv::DecodeReplay(std::string_view(reinterpret_cast<const char*>(data), size), replay, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  qv::Replay again;
  if (!qv::DecodeReplay(qv::EncodeReplay(replay), again, error) || !(again == replay)) std::abort();

  // A log of whole frames that fits the game could run for hours: only short ones are played.
  if (replay.log.size() > 16384) return 0;
  qv::HeadlessPlatform hp;
  qv::Game game(hp.platform);
  qv::PrepareForPlayback(game);
  const qv::PlaybackResult result = qv::PlayBack(game, replay);
  if (!result.matches && result.message.empty()) std::abort();
  return 0;
}

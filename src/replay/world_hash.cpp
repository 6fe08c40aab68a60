/*
 * Folds the world state into one 64-bit FNV-1a value, in a fixed order. The order of fields and
 * lists is part of the value, so changing which fields are hashed, or their order, changes every
 * fingerprint, and stored checks will no longer match. Each entity list is prefixed with its
 * count, so objects cannot shift unseen from one list into the next.
 */
#include "replay/world_hash.h"

#include <cstring>

#include "enemies/black_hole.h"
#include "enemies/cube.h"
#include "enemies/generator.h"
#include "enemies/interceptor.h"
#include "enemies/simple_kinds.h"
#include "enemies/snake.h"
#include "enemies/triangle.h"
#include "player/power_up.h"
#include "player/shots.h"
#include "shell/game.h"

namespace qv {

namespace {

// FNV-1a over 64 bits: small, and every bit of every value counts.
class Fnv {
 public:
  // Hashes the eight bytes of the int64 in host byte order, so fingerprints compare only between
  // hosts of the same endianness.
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  // Hashes the bit pattern, not the value: 0.0 and -0.0 differ, and so do NaNs with different
  // bits.
  void Real(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Int(bits);
  }
  std::uint64_t value() const { return h_; }

 private:
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      // Each byte is XORed in and then multiplied by the 64-bit FNV prime.
      h_ *= 0x100000001b3ULL;
    }
  }
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

template <class T>
void HashEnemies(Fnv& f, const EntityList<T>& list) {
  f.Int(list.Count());
  list.ForEach([&f](const T& e) {
    // Position, velocity and spin, followed by the spawn delay and killedShip of each object.
    for (float v : {e.x, e.y, e.vx, e.vy, e.spin}) f.Real(v);
    f.Int(e.spawnDelay);
    f.Int(e.killedShip);
  });
}

}  // namespace

std::uint64_t WorldHash(const Game& game) {
  Fnv f;
  f.Int(static_cast<std::int64_t>(game.rng.State()));
  const GameState& st = game.state;
  // The bool fields are hashed as 0 or 1 through the int list.
  for (int v : {st.score, st.multiplier, st.killCount, st.lives, st.bombs, st.gameTicks, st.gameOver, st.shipInactive,
                st.nextPowerUpScore, st.extraLifeCount, st.extraBombCount})
    f.Int(v);
  const PlayerShip& s = game.ship;
  for (float v : {s.x, s.y, s.lastMoveX, s.lastMoveY, s.aimX, s.aimY, s.shotSpeed}) f.Real(v);
  for (int v : {s.angle, s.cannons, s.fireCooldown, s.shieldTimer, s.reverseTimer, s.sideTimer, s.superTimer,
                s.bouncyTimer})
    f.Int(v);
  const InputState& in = game.input;
  for (float v : {in.moveX, in.moveY, in.fireX, in.fireY}) f.Real(v);
  f.Int(in.debounce);
  f.Int(game.view.scrollX);
  f.Int(game.view.scrollY);
  // Every stream's kind, area and remaining count, in stream order.
  for (const SpawnStream& stream : game.streams) {
    f.Int(stream.kind);
    f.Int(stream.area);
    f.Int(stream.remaining);
  }

  f.Int(game.shots.Count());
  game.shots.ForEach([&f](const Shot& e) {
    for (float v : {e.x, e.y, e.vx, e.vy}) f.Real(v);
  });
  HashEnemies(f, game.squares);
  HashEnemies(f, game.pinwheels);
  HashEnemies(f, game.diamonds);
  HashEnemies(f, game.cubes);
  HashEnemies(f, game.seekers);
  HashEnemies(f, game.blackHoles);
  HashEnemies(f, game.snakes);
  HashEnemies(f, game.interceptors);
  HashEnemies(f, game.butterflies);
  HashEnemies(f, game.generators);
  HashEnemies(f, game.triangles);
  f.Int(game.powerUps.Count());
  game.powerUps.ForEach([&f](const PowerUp& e) {
    for (float v : {e.x, e.y, e.vx, e.vy}) f.Real(v);
    f.Int(e.kind);
  });
  // Only the number of floating texts is hashed, not their contents.
  f.Int(game.floatingTexts.Count());
  return f.value();
}

}  // namespace qv

#include "effects/particles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/degmath.h"
#include "platform/vec4.h"
#include "shell/game.h"

namespace qv {

namespace {

// Any life beyond this is cut to 200 by the first step anyway; the bound keeps the counting (and the
// black holes' life bonus) far from overflow whatever the settings say.
constexpr int kLifeBound = 1 << 20;

// The slots in play: 0..particleCount - 1 of the pool, none when the setting is 0 or less.
int SlotsInUse(const Game& game) {
  const int pool = static_cast<int>(std::min<std::size_t>(game.particles.slots.size(), kParticleCapacity));
  return std::clamp(game.settings.particleCount, 0, pool);
}

// The damping factor, kept where the settings file keeps it, so a bad value can neither freeze nor
// explode the sparks (NaN falls to the low end).
float Decay(const Game& game) {
  const float d = game.settings.particleDecay;
  if (!(d >= 0.01f)) return 0.01f;
  return std::min(d, 0.9999f);
}

int Boost(int component, float k) { return std::min(static_cast<int>(static_cast<float>(component) * k), 255); }

// The streak of styles 0, 1 and 3: a line along the velocity, stretched by the current scale. The
// lines go to the drawing layer in one call; the colour of the last one is left set, as drawing them
// one by one would leave it.
void DrawStreaks(Game& game, int count) {
  Graphics& gfx = game.gfx;
  const float sx = static_cast<float>(game.view.scrollX), sy = static_cast<float>(game.view.scrollY);
  const Particle* slots = game.particles.slots.data();
  std::vector<float>& points = game.particles.streakPoints;
  std::vector<std::uint8_t>& colours = game.particles.streakColours;
  points.resize(4 * static_cast<std::size_t>(count));
  colours.resize(3 * static_cast<std::size_t>(count));
  int lines = 0;
  for (int i = 0; i < count; ++i) {
    const Particle& p = slots[i];
    if (p.life <= 0) continue;
    const float x = p.x - sx, y = p.y - sy;
    float* line = &points[4 * static_cast<std::size_t>(lines)];
    line[0] = x;
    line[1] = y;
    line[2] = x + p.vx;
    line[3] = y + p.vy;
    std::uint8_t* rgb = &colours[3 * static_cast<std::size_t>(lines)];
    rgb[0] = static_cast<std::uint8_t>(std::clamp(Boost(p.red, 1.25f), 0, 255));
    rgb[1] = static_cast<std::uint8_t>(std::clamp(Boost(p.green, 1.25f), 0, 255));
    rgb[2] = static_cast<std::uint8_t>(std::clamp(Boost(p.blue, 1.25f), 0, 255));
    ++lines;
  }
  if (lines == 0) return;
  gfx.Lines(points.data(), colours.data(), lines);
  const std::uint8_t* last = &colours[3 * static_cast<std::size_t>(lines - 1)];
  gfx.SetColor(last[0], last[1], last[2]);
}

// The spark image at the head of every live spark, its colour boosted by `boost`, at `alpha`: at the
// current rotation and scale, or (`alongFlight`) turned along the spark's flight and stretched by its
// speed.
// The images go to the drawing layer in one call; the colour of the last one is left set, as
// drawing them one by one would leave it.
void DrawGlows(Game& game, int count, float boost, bool alongFlight, float alpha) {
  Graphics& gfx = game.gfx;
  const float sx = static_cast<float>(game.view.scrollX), sy = static_cast<float>(game.view.scrollY);
  const Particle* slots = game.particles.slots.data();
  ImagePlacement glow{};
  glow.alpha = alpha;
  glow.scaleX = glow.scaleY = 1;
  gfx.GetTurn(glow.cosR, glow.sinR);
  gfx.GetScale(glow.scaleX, glow.scaleY);
  int live = 0, last = -1;
  for (int i = 0; i < count; ++i) {
    if (slots[i].life > 0) {
      ++live;
      last = i;
    }
  }
  int slot = 0;
  // Each placement is made where it is returned (changing one held across calls and copying it
  // would read its fields back as a whole right after writing them one by one, which stalls).
  gfx.DrawImagesEach(game.images.particle, 0, live, [&](int) {
    while (slots[slot].life <= 0) ++slot;
    const Particle& p = slots[slot++];
    ImagePlacement placed = glow;
    placed.x = p.x - sx + p.vx;
    placed.y = p.y - sy + p.vy;
    if (alongFlight) {
      // A spark at rest has no heading (0 / 0); it draws unrotated, at zero length.
      Graphics::TurnAlong(p.vx, p.vy, placed.cosR, placed.sinR);
      placed.scaleX = 0.4f * std::sqrt(p.vx * p.vx + p.vy * p.vy);
      placed.scaleY = 1.2f;
    }
    placed.rgb[0] = static_cast<std::uint8_t>(std::clamp(Boost(p.red, boost), 0, 255));
    placed.rgb[1] = static_cast<std::uint8_t>(std::clamp(Boost(p.green, boost), 0, 255));
    placed.rgb[2] = static_cast<std::uint8_t>(std::clamp(Boost(p.blue, boost), 0, 255));
    return placed;
  });
  if (last < 0) return;
  const Particle& p = slots[last];
  gfx.SetColor(std::clamp(Boost(p.red, boost), 0, 255), std::clamp(Boost(p.green, boost), 0, 255),
               std::clamp(Boost(p.blue, boost), 0, 255));
}

// Moves one coordinate and bounces it off [0, size - 1]. The low edge compares the position with the
// velocity rather than with 0, which throws a spark arriving at the edge well back into the field.
inline void StepAxis(float& pos, float& vel, float size) {
  pos += vel;
  if (pos <= vel) {
    vel = std::fabs(vel);
    pos += 2 * vel;
  }
  if (pos > (size - 1) - vel) {
    vel = -std::fabs(vel);
    pos += 2 * vel;
  }
}

}  // namespace

void InitParticles(Game& game) {
  game.particles.slots.assign(kParticleCapacity, Particle{});
  game.particles.nextSlot = 0;
}

void ClearParticles(Game& game) {
  // The pool is made at start-up; only a pool that was never made is sized here.
  if (game.particles.slots.size() != static_cast<std::size_t>(kParticleCapacity))
    game.particles.slots.resize(kParticleCapacity);
  std::fill(game.particles.slots.begin(), game.particles.slots.end(), Particle{});
  game.particles.nextSlot = 0;
}

void SpawnParticle(Game& game, float x, float y, int pattern, int red, int green, int blue, int advance,
                   float angle) {
  const int count = SlotsInUse(game);
  if (count <= 0) return;
  ParticlePool& pool = game.particles;
  if (pool.nextSlot < 0 || pool.nextSlot >= count) pool.nextSlot = 0;
  Particle& p = pool.slots[static_cast<std::size_t>(pool.nextSlot)];
  Rng& rng = game.rng;

  p.x = x;
  p.y = y;
  p.red = red;
  p.green = green;
  p.blue = blue;
  const int longest = std::clamp(game.settings.particleLife, -kLifeBound, kLifeBound);
  p.life = rng.RandInt(longest - 20, longest);

  // The random draws come in a fixed order (life, then direction, then speed) so a seed replays.
  // Directions built from a random multiple plus the given angle are whole degrees.
  double direction = 0;
  float speed = 0;
  switch (pattern) {
    case 0:
      direction = rng.RandInt(0, 359);
      speed = rng.RandReal(3, 10);
      break;
    case 1:  // the bomb's ring: a fixed fast spark
      direction = angle;
      speed = 16;
      p.life = 24;
      break;
    case 2:
      direction = std::trunc(angle);
      speed = 8;
      break;
    case 3:
      direction = std::trunc(rng.RandInt(0, 3) * 90.0 + angle);
      speed = rng.RandReal(3, 10);
      break;
    case 6:
      direction = std::trunc(rng.RandInt(0, 7) * 45.0 + angle);
      speed = rng.RandReal(3, 10);
      break;
    case 7:  // the black hole's slow drift
      direction = angle;
      speed = rng.RandReal(0.5f, 1);
      break;
    case 8:
      direction = std::trunc(rng.RandInt(0, 2) * 120.0 + angle);
      speed = rng.RandReal(3, 10);
      break;
    case 9:
      direction = rng.RandInt(0, 359);
      speed = rng.RandReal(1, 13);
      break;
    default:  // no such burst: the spark sits still
      break;
  }
  p.vx = CosDeg(direction) * speed * 2;
  p.vy = SinDeg(direction) * speed * 2;
  p.x += p.vx * static_cast<float>(advance);
  p.y += p.vy * static_cast<float>(advance);

  pool.nextSlot += 1;
  if (pool.nextSlot > count - 1) pool.nextSlot = 0;
}

void UpdateParticles(Game& game, int screenMode) {
  const int count = SlotsInUse(game);
  const ViewState& v = game.view;
  const float w = static_cast<float>(screenMode == 0 ? v.fieldWidth : v.viewWidth);
  const float h = static_cast<float>(screenMode == 0 ? v.fieldHeight : v.viewHeight);
  const float decay = Decay(game);
  Particle* slots = game.particles.slots.data();
  for (int i = 0; i < count; ++i) {
    Particle& p = slots[i];
    if (p.life <= 0) continue;
    StepAxis(p.x, p.vx, w);
    StepAxis(p.y, p.vy, h);
    p.vx *= decay;
    p.vy *= decay;
    p.life -= 1;
    // The last 20 frames fade, the last 10 quickly.
    if (p.life < 10) {
      p.red = static_cast<int>(static_cast<float>(p.red) * 0.8f);
      p.green = static_cast<int>(static_cast<float>(p.green) * 0.8f);
      p.blue = static_cast<int>(static_cast<float>(p.blue) * 0.8f);
    } else if (p.life < 20) {
      p.red = static_cast<int>(static_cast<float>(p.red) * 0.97f);
      p.green = static_cast<int>(static_cast<float>(p.green) * 0.97f);
      p.blue = static_cast<int>(static_cast<float>(p.blue) * 0.97f);
    } else if (p.life > 200) {
      p.life = 200;
    }
  }
}

namespace {

// Per hole, a bound on the squared distance beyond which the distance is at least the hole's reach
// whatever the rounding of the square root: most sparks lie outside every hole's reach (or inside
// 8 pixels), and this turns them away before the square root and the divisions. Sparks within the
// bounds go through the exact tests, so the result is the same to the bit.
struct HoleReach {
  float x, y, reach, core, farSquared;
};

// One spark feels the holes one after another in list order. `f` is the swirl (-3 or 3).
void AttractOne(Particle& p, const HoleReach* holes, int holeCount, float f) {
  for (int h = 0; h < holeCount; ++h) {
    const HoleReach& hole = holes[h];
    const float dx = hole.x - p.x, dy = hole.y - p.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 <= 64 || d2 >= hole.farSquared) continue;  // d <= 8 or d >= reach for sure
    const float d = std::sqrt(d2);
    if (!(d > 8 && d < hole.reach)) continue;
    if (d >= hole.core) {
      // Outer zone: pulled in and around, and kept alive while captured.
      p.life += 3;
      const float ux = dx / d, uy = dy / d;
      p.vx += ux / 2 - uy / f;
      p.vy += uy / 2 + ux / f;
    } else {
      // Inner zone: pushed back out, still turning.
      const float ux = -dx / d, uy = -dy / d;
      p.vx += ux / 2 + uy / f;
      p.vy += uy / 2 - ux / f;
    }
    const float speed2 = p.vx * p.vx + p.vy * p.vy;
    if (speed2 > 144) {
      const float speed = std::sqrt(speed2);
      p.vx /= speed;
      p.vy /= speed;
    }
  }
}

// AttractOne on four sparks at once, lane by lane through the same arithmetic in the same order (the
// square roots and divisions are exact in both), so every spark comes out the same to the bit. A
// lane whose spark is dead or out of a hole's reach keeps its values for that hole.
void AttractFour(Particle* const (&q)[4], const HoleReach* holes, int holeCount, float f) {
  F4 x = LoadF4(&q[0]->x), y = LoadF4(&q[1]->x), vx = LoadF4(&q[2]->x), vy = LoadF4(&q[3]->x);
  Transpose4(x, y, vx, vy);  // rows (x, y, vx, vy) of four sparks become one vector per field
  I4 life = {q[0]->life, q[1]->life, q[2]->life, q[3]->life};
  const I4 alive = life > 0;
  I4 changed = {0, 0, 0, 0};
  const F4 half = Splat4(2), turn = Splat4(f);
  for (int h = 0; h < holeCount; ++h) {
    const HoleReach& hole = holes[h];
    const F4 dx = Splat4(hole.x) - x, dy = Splat4(hole.y) - y;
    const F4 d2 = dx * dx + dy * dy;
    const I4 near = alive & (d2 > 64) & (d2 < hole.farSquared);
    if (!AnyLane4(near)) continue;
    const F4 d = __builtin_ia32_sqrtps(d2);
    const I4 in = near & (d > 8) & (d < hole.reach);
    if (!AnyLane4(in)) continue;
    const I4 outer = in & (d >= hole.core);
    life += outer & 3;
    const F4 ux = dx / d, uy = dy / d;
    const F4 nux = -dx / d, nuy = -dy / d;
    const F4 outerVx = vx + (ux / half - uy / turn), outerVy = vy + (uy / half + ux / turn);
    const F4 innerVx = vx + (nux / half + nuy / turn), innerVy = vy + (nuy / half - nux / turn);
    F4 nvx = Select4(outer, outerVx, innerVx), nvy = Select4(outer, outerVy, innerVy);
    const F4 speed2 = nvx * nvx + nvy * nvy;
    const I4 fast = speed2 > 144;
    if (AnyLane4(in & fast)) {
      const F4 speed = __builtin_ia32_sqrtps(speed2);
      nvx = Select4(fast, nvx / speed, nvx);
      nvy = Select4(fast, nvy / speed, nvy);
    }
    vx = Select4(in, nvx, vx);
    vy = Select4(in, nvy, vy);
    changed |= in;
  }
  if (!AnyLane4(changed)) return;
  Transpose4(x, y, vx, vy);  // back to one row per spark
  const F4 rows[4] = {x, y, vx, vy};
  for (int n = 0; n < 4; ++n) {
    if (!changed[n]) continue;
    std::memcpy(&q[n]->x, &rows[n], sizeof rows[n]);
    q[n]->life = life[n];
  }
}

}  // namespace

void AttractParticles(Game& game, std::span<const ParticleAttractor> holes) {
  const int count = SlotsInUse(game);
  if (holes.empty()) return;
  // Even slots are visited on even frames and swirl one way, odd slots on odd frames the other way.
  const int parity = game.state.gameTicks & 1;
  const float f = parity == 0 ? -3.0f : 3.0f;
  constexpr int kMaxHoles = 16;
  HoleReach reaches[kMaxHoles];
  Particle* slots = game.particles.slots.data();
  for (std::size_t first = 0; first < holes.size(); first += kMaxHoles) {
    const std::span<const ParticleAttractor> group = holes.subspan(first, std::min<std::size_t>(kMaxHoles, holes.size() - first));
    const int holeCount = static_cast<int>(group.size());
    for (int h = 0; h < holeCount; ++h) {
      const float reach = group[h].size * 8;
      const double far = static_cast<double>(reach) * reach * (1 + 0x1p-20);
      reaches[h] = {group[h].x, group[h].y, reach, group[h].size / 4, std::nextafter(static_cast<float>(far), INFINITY)};
    }
    // Each spark feels the holes one after another in list order, as if hole by hole over the pool;
    // taking spark by spark walks the pool once, four sparks (of the visited parity) at a time.
    int i = parity;
    for (; i + 6 < count; i += 8) {
      Particle* const four[4] = {slots + i, slots + i + 2, slots + i + 4, slots + i + 6};
      AttractFour(four, reaches, holeCount, f);
    }
    for (; i < count; i += 2) {
      if (slots[i].life > 0) AttractOne(slots[i], reaches, holeCount, f);
    }
  }
}

void DrawParticles(Game& game) {
  const int style = game.settings.particleStyle;
  if (style < 0 || style > 3) return;
  Graphics& gfx = game.gfx;
  const int count = SlotsInUse(game);
  gfx.SetBlend(kAddBlend);

  if (style == 0 || style == 1) {
    gfx.SetScale(2, 2);
    gfx.SetAlpha(style == 0 ? 1.0f : 0.9f);
    gfx.SetLineWidth(style == 0 ? 1.0f : 2.0f);
    DrawStreaks(game, count);
    gfx.SetAlpha(1);
    gfx.SetLineWidth(2);
    gfx.SetScale(1, 1);
    return;
  }

  if (style == 2) {
    gfx.SetScale(0.5f, 0.5f);
    gfx.SetAlpha(1);
    DrawGlows(game, count, 1.5f, false, 1);
    gfx.SetAlpha(1);
    gfx.SetScale(1, 1);
    return;
  }

  // Style 3: the streaks, then a glow stretched along each spark's flight.
  gfx.SetRotation(0);
  gfx.SetScale(2, 2);
  gfx.SetAlpha(0.8f);
  gfx.SetLineWidth(2);
  DrawStreaks(game, count);
  gfx.SetAlpha(0.25f);
  DrawGlows(game, count, 1.25f, true, 0.25f);
  gfx.SetAlpha(1);
  gfx.SetRotation(0);
  gfx.SetScale(1, 1);
  gfx.SetLineWidth(2);
}

void SpawnFirework(Game& game, int placement) {
  Rng& rng = game.rng;
  const int w = game.view.viewWidth, h = game.view.viewHeight;
  const int red = rng.RandInt(0, 3) * 64;
  const int green = rng.RandInt(0, 3) * 64;
  const int blue = rng.RandInt(0, 3) * 64;
  int x, y;
  if (placement == 1) {
    // Near a random edge: along the top or bottom, or along the left or right.
    if (rng.RandInt(0, 1) == 0) {
      x = rng.RandInt(100, w - 100);
      y = rng.RandInt(0, 1) == 0 ? 16 : h - 16;
    } else {
      y = rng.RandInt(50, h - 50);
      x = rng.RandInt(0, 1) == 0 ? 16 : w - 16;
    }
  } else if (placement == 2) {
    x = w / 2;
    y = h / 2;
  } else {
    x = rng.RandInt(100, w - 100);
    y = rng.RandInt(50, h - 50);
  }
  for (int i = 0; i < 64; ++i)
    SpawnParticle(game, static_cast<float>(x), static_cast<float>(y), 0, red, green, blue, 1, 0);
}

}  // namespace qv

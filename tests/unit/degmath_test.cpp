#include "platform/degmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace qv {
namespace {

// Many sines at once give SinDeg's float to the bit, whatever the angle: spread over the range the
// grid's folds reach, over one turn, near zero, on whole multiples of a right angle (where the
// reduction cancels most), and out of the fast range (huge, infinite, not a number), in counts that
// leave a ragged end. Almost all of an ordinary spread takes the fast path. Every build.
TEST(SinDegManyTest, GivesSinDegToTheBitForEveryAngle) {
  std::mt19937_64 random(17);
  struct Case {
    const char* name;
    std::vector<double> angles;
    double mostSlow;  // the share of angles that may take SinDeg itself
  };
  auto spread = [&](double lo, double hi, int n) {
    std::uniform_real_distribution<double> pick(lo, hi);
    std::vector<double> v(n);
    for (double& a : v) a = pick(random);
    return v;
  };
  std::vector<double> folds;  // as the folded triangles ask: a fold width times column times row
  for (float w : {-36.0f, 0.05f, 17.3f, 35.99f})
    for (int i = 0; i < 1281; i += 7)
      for (int j = 0; j < 1025; j += 13) folds.push_back(static_cast<double>(w) * i * j);
  std::vector<double> rightAngles;
  for (int k = -4000; k <= 4000; ++k) rightAngles.push_back(90.0 * k);
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"wide", spread(-9e7, 9e7, 20003), 0.01},
      {"one turn", spread(-360, 360, 20001), 0.01},
      {"near zero", spread(-1e-3, 1e-3, 999), 0.05},
      {"folds", folds, 0.03},  // a column or row of 0 gives a sine of exactly 0, which takes SinDeg
      {"right angles", rightAngles, 0.01},
      {"out of range", {9e7, 9.0000001e7, -2e8, 1e300, inf, -inf, nan, -0.0, 5e-324, 45, 1e-300}, 1.0},
  };
  for (const SinBuild build : {SinBuild::kWidest, SinBuild::kAvx2, SinBuild::kBaseline}) {
    for (const Case& c : cases) {
      std::vector<float> out(c.angles.size());
      const int slow = SinDegMany(c.angles.data(), out.data(), static_cast<int>(c.angles.size()), build);
      for (std::size_t n = 0; n < c.angles.size(); ++n) {
        const float want = SinDeg(c.angles[n]);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(out[n]), std::bit_cast<std::uint32_t>(want))
            << c.name << ": sin of " << c.angles[n] << " degrees";
      }
      EXPECT_LE(slow, c.mostSlow * static_cast<double>(c.angles.size())) << c.name;
    }
  }
}

}  // namespace
}  // namespace qv

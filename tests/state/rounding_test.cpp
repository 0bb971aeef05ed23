// The game's two roundings: positions half to even, and Rud's two-decimal
// text with halves away from zero.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "state/checked.h"
#include "state/rounding.h"

namespace tavrin {
namespace {

// Every position the game and tavrin-bank work out goes through this one
// function.
TEST(RoundHalfEven, RoundsToTheNearestAndHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    int rounded;
  };
  for (const Case& c : std::vector<Case>{
           {292.5, 292}, {253.5, 254},  // the romaji line's x at 5 and 15 characters
           {300.5, 300}, {261.5, 262},  // the genre line's
           {50.5, 50},                  // the title's at TitleLen 10
           {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-11.5, -12}, {-12.5, -12},
           {49.4, 49}, {49.6, 50}, {-49.6, -50}, {0.49999999999999994, 0},
           {0.0, 0}, {-0.0, 0}, {312.0, 312},
           {2147483647.0, 2147483647}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648},
       }) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  }
}

TEST(RoundHalfEven, RefusesWhatIsNoPixel) {
  for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN(), 1e12, -1e12, 2147483647.5,
                       -2147483649.0}) {
    EXPECT_THROW(RoundHalfEven(value), GameFailure) << value;
  }
}

TEST(Rud, RoundsThroughATwoDecimalTextHalvesAwayFromZero) {
  struct Case {
    float original;
    int place;
    float expected;
  };
  for (const Case& c : std::vector<Case>{{1.25f, -2, 1.3f},
                                         {50.125f, -3, 50.13f},
                                         {0.125f, -3, 0.13f},
                                         {0.124f, -3, 0.12f},
                                         {123.44f, -2, 123.4f},
                                         // 123.45f is 123.4499969...: below the half.
                                         {123.45f, -2, 123.4f},
                                         {66.666664f, -3, 66.67f},
                                         // 110 keys in 38,653 ms: 170.75 in single
                                         // precision, 17.074999... once divided by
                                         // 10, which reads as the half 17.075.
                                         {static_cast<float>(110 / (38653 / 1000.0) * 60), -2, 170.8f},
                                         {0.0f, -2, 0.0f},
                                         {10125.0f, -2, 10125.0f}}) {
    EXPECT_EQ(Rud(c.original, c.place), c.expected) << c.original << " place " << c.place;
  }
}

}  // namespace
}  // namespace tavrin

// Where the game lays its lines out and how large it draws its title: the one
// set of formulas the screens, the game flow and tavrin-bank share.

#include <gtest/gtest.h>

#include <utility>

#include "state/checked.h"
#include "state/layout.h"

namespace tavrin {
namespace {

TEST(Layout, QuestionAndRomajiLinesAtSizeTwelve) {
  struct Row {
    int chars, questionX, romajiX;
  };
  // RomajiX falls on a half whenever the length ends in 5; QuestionX never does.
  for (Row row : {Row{0, 312, 312}, Row{1, 304, 308}, Row{5, 273, 292}, Row{10, 234, 273},
                  Row{15, 195, 254}, Row{20, 156, 234}, Row{40, 0, 156}, Row{80, -312, 0}}) {
    EXPECT_EQ(QuestionXOf(row.chars), row.questionX) << row.chars;
    EXPECT_EQ(RomajiXOf(row.chars), row.romajiX) << row.chars;
  }
  EXPECT_EQ(QuestionXOf(10, 24), 156) << "the size read back from the device counts";
}

TEST(Layout, GenreLineAtSizeThirty) {
  for (auto [chars, x] : {std::pair{1, 300}, {3, 262}, {4, 242}, {5, 222}, {16, 8}, {17, -12}}) {
    EXPECT_EQ(GenreXOf(chars), x) << chars;
  }
}

TEST(Layout, ReviewListAtSizeTwelve) {
  for (auto [chars, x] : {std::pair{10, 233}, {0, 311}, {1, 303}, {7, 256}}) {
    EXPECT_EQ(ReviewXOf(chars), x) << chars;
  }
}

TEST(Layout, TitleSizedToItsLengthWithTheLineEndCounted) {
  struct Row {
    int titleLen, size, x;
  };
  for (Row row : {Row{12, 41, 49}, Row{15, 33, 48}, Row{10, 49, 50} /* x exactly 50.5 */,
                  Row{1, 492, 49}, Row{2, 246, 49}, Row{255, 2, 40} /* x 39.5 */}) {
    EXPECT_EQ(TitleFontSizeOf(row.titleLen), row.size) << row.titleLen;
    EXPECT_EQ(TitleXOf(row.titleLen, row.size), row.x) << row.titleLen;
  }
  EXPECT_THROW(TitleFontSizeOf(0), GameFailure) << "a bank without a title line";
}

}  // namespace
}  // namespace tavrin

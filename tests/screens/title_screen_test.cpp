// The title screen: its colour cycles, the title sized to fit, the scrolling
// message, the cursor arrow, the shooting star's timing and the whole frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/sparks.h"
#include "screens/title_screen.h"
#include "support/game_harness.h"
#include "support/golden.h"

namespace tavrin {
namespace {

class Title : public testing::Test {
 protected:
  // Sets up a seven-character title, 121 records and a scroll position off the right edge, so
  // every Frame() call starts from known values.
  Title() {
    g.Dx = &dev;
    g.QuestionText[0] = U"ことわざ練習帳";
    g.TitleLen = 9;  // the title's length plus 2
    g.RecordCount = 121;
    g.ScrollX = 700;
  }

  // Runs one title frame and returns its texts.
  std::vector<Call> Frame() {
    // Clearing the log makes Texts(0) hold only this frame's texts, in kTitleText order.
    dev.ClearLog();
    TitleFrame(g);
    return dev.Texts(0);
  }

  RecordingDevice dev;
  GameState g;
};

// Texts of a title frame, in drawing order.
enum TitleText { kHeading, kCount, kBankTitle, kMenu0, kMenu1, kMenu2, kMenu3, kNote, kKeys,
                 kScroll, kArrow, kTextsPerFrame };

TEST_F(Title, DrawsEveryTextOfTheFrame) {
  // Tick 0 and choice 1 fix the colours and the arrow that the golden frame shows.
  g.TitleTick = 0;
  g.MenuChoice = 1;
  TitleFrame(g);
  test::ExpectGolden("title_menu", dev.DescribeFrame(0));
}

struct CycleCase {
  int tick;
  Rgb heading;  // the heading and the question count
  Rgb title;    // the bank's title
};

class TitleCycle : public Title, public testing::WithParamInterface<CycleCase> {};

TEST_P(TitleCycle, ColoursFollowTheCounterBeforeItAdvances) {
  g.TitleTick = GetParam().tick;
  const std::vector<Call> texts = Frame();
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(kTextsPerFrame));
  EXPECT_EQ(texts[kHeading].fore, GetParam().heading);
  EXPECT_EQ(texts[kCount].fore, GetParam().heading);
  EXPECT_EQ(texts[kBankTitle].fore, GetParam().title);
  // The colours come from the tick before it advances, and the advance wraps at 120.
  EXPECT_EQ(g.TitleTick, (GetParam().tick + 1) % 120);
}

constexpr Rgb kBlue{0, 0, 255}, kBlue63{63, 63, 255}, kBlue127{127, 127, 255},
    kBlue191{191, 191, 255};
constexpr Rgb kDarkRed{190, 0, 0}, kRed85{255, 85, 85}, kPaleRed{255, 190, 190};

// Each pair of cases marks the first and last tick of a band: the heading runs blue, 63, 127, 191,
// 127, 63 in bands of 20, and the title runs dark red, 85, pale, 85 in bands of 30.
INSTANTIATE_TEST_SUITE_P(
    Edges, TitleCycle,
    testing::Values(CycleCase{0, kBlue, kDarkRed}, CycleCase{19, kBlue, kDarkRed},
                    CycleCase{20, kBlue63, kDarkRed}, CycleCase{29, kBlue63, kDarkRed},
                    CycleCase{30, kBlue63, kRed85}, CycleCase{39, kBlue63, kRed85},
                    CycleCase{40, kBlue127, kRed85}, CycleCase{59, kBlue127, kRed85},
                    CycleCase{60, kBlue191, kPaleRed}, CycleCase{79, kBlue191, kPaleRed},
                    CycleCase{80, kBlue127, kPaleRed}, CycleCase{89, kBlue127, kPaleRed},
                    CycleCase{90, kBlue127, kRed85}, CycleCase{99, kBlue127, kRed85},
                    CycleCase{100, kBlue63, kRed85}, CycleCase{119, kBlue63, kRed85}));

// Tick 119 still draws the colours of the 90 to 119 band, and only the frame after the wrap uses
// tick 0's colours.
TEST_F(Title, CounterWrapsAfter119AndTheNextFrameUsesTheColoursOf0) {
  g.TitleTick = 119;
  EXPECT_EQ(Frame()[kBankTitle].fore, kRed85);
  EXPECT_EQ(g.TitleTick, 0);
  EXPECT_EQ(Frame()[kBankTitle].fore, kDarkRed);
  EXPECT_EQ(Frame()[kHeading].fore, kBlue);
  EXPECT_EQ(g.TitleTick, 2);
}

// From 100, 19 frames bring the tick to 119 with the slot still dead, and the 20th frame wraps it
// and launches the star.
TEST_F(Title, ShootingStarIsLaunchedOnlyWhenTheCounterWraps) {
  g.TitleTick = 100;
  for (int frame = 0; frame < 19; ++frame) {
    Frame();
    ASSERT_EQ(g.SparkPool[kShootingStarSlot].live, kFalse) << "after tick " << g.TitleTick;
  }
  Frame();  // 119 wraps to 0
  EXPECT_EQ(g.SparkPool[kShootingStarSlot].live, kTrue);
}

struct SizeCase {
  int titleLen;
  int size;
  int x;
};

class TitleSize : public Title, public testing::WithParamInterface<SizeCase> {};

TEST_P(TitleSize, FitsTheTitleToItsLength) {
  g.TitleLen = GetParam().titleLen;
  const Call title = Frame()[kBankTitle];
  EXPECT_EQ(title.size, GetParam().size);
  EXPECT_EQ(title.x1, GetParam().x);
  EXPECT_EQ(title.y1, 50);
  EXPECT_EQ(title.text, g.QuestionText[0]);
}

// The sizes follow 492 / TitleLen rounded to nearest: 12 gives 41, 15 gives 32.8 and so 33, 10
// gives 49.2 and so 49, and 255 gives about 1.93 and so 2.
INSTANTIATE_TEST_SUITE_P(Table, TitleSize,
                         testing::Values(SizeCase{12, 41, 49}, SizeCase{15, 33, 48},
                                         // x is exactly 50.5: halves go to the even side
                                         SizeCase{10, 49, 50},
                                         SizeCase{1, 492, 49}, SizeCase{2, 246, 49},
                                         // x 39.5 goes up to 40
                                         SizeCase{255, 2, 40}));

TEST_F(Title, BankWithoutATitleLineFails) {
  g.TitleLen = 0;
  // A TitleLen of 0 has no size to fit, and the frame ends in GameFailure.
  EXPECT_THROW(TitleFrame(g), GameFailure);
}

TEST(TitleStartUp, BankWithoutATitleLineEndsThroughTheGeneralFailureBox) {
  test::GameHarness h;
  // With no line break the title line is never completed, so start-up succeeds with TitleLen 0 and
  // the first frame fails.
  h.folder.Write("mondai.txt", test::Cp932("問題集"));  // no line break at all
  ASSERT_FALSE(h.Start().has_value());
  ASSERT_EQ(h.g().TitleLen, 0);
  // Frames returns exit status 1 once the general warning box has been shown.
  EXPECT_EQ(h.Frames(1), 1);
  const std::vector<Call> boxes = h.dev.CallsOf(Op::ShowWarning);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].detail, std::string(kGeneralTrapTitle) + " | " + kGeneralTrapMessage);
}

TEST_F(Title, CountsQuestionsWithoutTheHeaderRecord) {
  g.RecordCount = 121;
  // The first record is the bank's header, so 121 records show as 120 questions and 2 records as
  // 1.
  EXPECT_EQ(Describe(Frame()[kCount]), "text 20 (0,0,255) 480,130 120問登録！");
  g.RecordCount = 2;
  EXPECT_EQ(ToUtf8(Frame()[kCount].text), "1問登録！");
}

TEST_F(Title, MessageScrollsLeftAndWrapsToTheRightEdge) {
  // The message is drawn where ScrollX stands, then ScrollX moves on.
  for (auto [before, after] : {std::pair{700, 699}, {640, 639}, {0, -1}, {-498, -499},
                               {-499, 640}}) {
    g.ScrollX = before;
    const Call message = Frame()[kScroll];
    EXPECT_EQ(message.x1, before);
    EXPECT_EQ(message.y1, 220);
    EXPECT_EQ(g.ScrollX, after);
  }
}

TEST_F(Title, OnePassOfTheMessageTakes1140Frames) {
  g.ScrollX = 640;
  int frames = 0;
  do {
    Frame();
    ++frames;
  } while (g.ScrollX != 640);
  // Positions 640 down to -499 are 1140 values, one frame each, before ScrollX comes back to 640.
  EXPECT_EQ(frames, 1140);
}

TEST_F(Title, ArrowStandsBesideTheChosenEntry) {
  for (int choice = 0; choice < 4; ++choice) {
    g.MenuChoice = choice;
    // The arrow sits at x 160, and its y is 280 + 40 * choice, so choice 3 puts it at 400.
    EXPECT_EQ(Describe(Frame()[kArrow]),
              "text 24 (255,255,255) 160," + std::to_string(280 + 40 * choice) + " →");
  }
}

}  // namespace
}  // namespace tavrin

// Start-up, the frame's step order and shut-down, on the recording backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/file_writes.h"
#include "support/game_harness.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;

// Collects the described calls from the log up to the first ClearBackBuffer, so only the calls
// made before the first frame's drawing are kept; if no clear was ever logged, the whole log is
// returned.
std::vector<std::string> NonDrawingTrail(const RecordingDevice& dev) {
  std::vector<std::string> out;
  for (const Call& c : dev.Log()) {
    if (c.op == Op::ClearBackBuffer) break;
    out.push_back(Describe(c));
  }
  return out;
}

// Exactly one slash is put before "data/": a folder that already ends in a slash is not doubled,
// so "/" gives "/data/" and not "//data/".
TEST(DataPath, AddsOneSlashBeforeData) {
  EXPECT_EQ(DataPathFor("/opt/tavrin"), "/opt/tavrin/data/");
  EXPECT_EQ(DataPathFor("/opt/tavrin/"), "/opt/tavrin/data/");
  EXPECT_EQ(DataPathFor("/"), "/data/");
}

// An installed program (prefix/games/tavrin) finds its data in
// prefix/share/games/tavrin; a data folder beside the program wins.
TEST(DataPath, BesideTheProgramElseInstalled) {
  test::TempProgramFolder prefix;
  const std::string games = prefix.Path() + "/games";
  std::filesystem::create_directories(games);
  const Places places{.programFolder = games, .installedData = "../share/games/tavrin"};
  // With neither folder present, the path beside the program is still returned, so a later error
  // names that place.
  EXPECT_EQ(FindDataPath(places), games + "/data/") << "neither: reported missing beside";
  std::filesystem::create_directories(prefix.Path() + "/share/games/tavrin");
  // The relative installedData is taken from the program folder and reported without the "..":
  // games/../share/games/tavrin comes back as prefix/share/games/tavrin/.
  EXPECT_EQ(FindDataPath(places), prefix.Path() + "/share/games/tavrin/") << "named plainly, no ..";
  std::filesystem::create_directories(games + "/data");
  // Once games/data exists, it is chosen even though the installed folder exists too.
  EXPECT_EQ(FindDataPath(places), games + "/data/");
  // With installedData left at its default, only the folder beside the program is offered.
  EXPECT_EQ(FindDataPath({.programFolder = prefix.Path() + "/elsewhere"}), prefix.Path() + "/elsewhere/data/");
}

// Start returns zero on success here and 1 on failure in the tests below.
TEST(StartUp, RunsItsStepsInOrder) {
  GameHarness h;
  ASSERT_FALSE(h.Start());
  // The title tune is loaded twice. Music start-up loads it with 999 repeats, and after the screen
  // opens it is loaded again with 0 repeats and played, which is the same trail the BgmTitle cue
  // leaves. Every music call comes before ShowWindow.
  EXPECT_EQ(NonDrawingTrail(h.dev), (std::vector<std::string>{
                                        "Randomize",
                                        "OpenMusic",
                                        "StopTune",
                                        "LoadTune BGM.MID",
                                        "LoadTune BGM2.MID",
                                        "LoadTune title.mid",
                                        "SetRepeats title.mid 999",
                                        "SetMasterVolume 768",
                                        "ShowWindow",
                                        "TakeOverDisplay",
                                        "OpenSoundDevice",
                                        "LoadEffect ok_01.wav",
                                        "LoadEffect ok_02.wav",
                                        "LoadEffect miss.wav",
                                        "LoadEffect ready.wav",
                                        "LoadEffect go.wav",
                                        "OpenScreen",
                                        "LoadTune title.mid",
                                        "SetRepeats title.mid 0",
                                        "PlayTune title.mid",
                                    }));
  // The state Start leaves: title screen, first menu item, ScrollX at 700, the four new-rank
  // markers at 255 and no spark live.
  GameState& g = h.g();
  EXPECT_EQ(g.ScreenState, Screen::Title);
  EXPECT_EQ(g.MenuChoice, 0);
  EXPECT_EQ(g.ScrollX, 700);
  for (int row : {g.NewRank10Speed, g.NewRank10Acc, g.NewRank20Speed, g.NewRank20Acc}) {
    EXPECT_EQ(row, 255);
  }
  EXPECT_EQ(g.DataPath, h.folder.DataPath());
  EXPECT_TRUE(std::none_of(g.SparkPool.begin(), g.SparkPool.end(),
                           [](const Spark& s) { return s.live != 0; }));
}

// The log is cleared after Start, so FrameCalls(0) is the one frame run here and not any drawing
// done by start-up.
TEST(StartUp, FrameClearsSetsFontThenFlips) {
  GameHarness h;
  ASSERT_FALSE(h.Start());
  h.dev.ClearLog();
  ASSERT_FALSE(h.Frames(1));
  const std::vector<Call> frame = h.dev.FrameCalls(0);
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[0].op, Op::ClearBackBuffer);
  EXPECT_EQ(frame[1].op, Op::SetFontSize);
  EXPECT_EQ(frame[1].value, 12);
  EXPECT_EQ(frame.back().op, Op::Flip);
}

// Each data file that cannot be read stops the program with the error box
// that names it, before any window is shown.
class MissingDataFile : public ::testing::TestWithParam<const char*> {};

// The file is removed before Start. The one error box must name it, and neither the music nor the
// window may have been opened.
TEST_P(MissingDataFile, IsReportedBeforeAnyWindow) {
  GameHarness h;
  h.folder.Remove(GetParam());
  EXPECT_EQ(h.Start(), 1);
  auto errors = h.dev.CallsOf(Op::ReportError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].detail.find(GetParam()), std::string::npos) << errors[0].detail;
  EXPECT_TRUE(h.dev.CallsOf(Op::ShowWindow).empty());
  EXPECT_TRUE(h.dev.CallsOf(Op::OpenMusic).empty());
}

INSTANTIATE_TEST_SUITE_P(DataFiles, MissingDataFile, ::testing::Values("mondai.txt", "rank.txt"));

// Before the music start-up no trap is armed: any failure there, not only a
// data file, is the plain error box, and no window is shown.
TEST(StartUp, AFailureBeforeTheMusicIsTheErrorBox) {
  // FailNext makes the next Randomize call fail. Its failure text reaches the error box, and no
  // ShowWarning dialog appears in its place.
  GameHarness h;
  h.dev.FailNext(Op::Randomize);
  EXPECT_EQ(h.Start(), 1);
  auto errors = h.dev.CallsOf(Op::ReportError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].detail.find("Randomize"), std::string::npos) << errors[0].detail;
  EXPECT_TRUE(h.dev.CallsOf(Op::ShowWarning).empty());
  EXPECT_TRUE(h.dev.CallsOf(Op::OpenMusic).empty());
  EXPECT_TRUE(h.dev.CallsOf(Op::ShowWindow).empty());
}

TEST(StartUp, NoDataFolderIsReportedAsTheBank) {
  GameHarness h;
  // With the data folder itself gone, the one error names the bank file mondai.txt rather than the
  // folder.
  h.folder.Remove("");
  EXPECT_EQ(h.Start(), 1);
  auto errors = h.dev.CallsOf(Op::ReportError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].detail.find("mondai.txt"), std::string::npos);
}

// A tune that cannot be loaded stops the program with the music dialog, even
// one first needed at question 11; no window has been shown.
class MissingTune : public ::testing::TestWithParam<const char*> {};

// All three tunes are loaded during start-up, as the start-up trail shows, so even the one first
// played later fails here. The dialog text is compared in full, and no CloseMusic shows that
// ShutDown did not run.
TEST_P(MissingTune, ShowsTheMusicDialog) {
  GameHarness h;
  h.folder.Remove(GetParam());
  EXPECT_EQ(h.Start(), 1);
  auto boxes = h.dev.CallsOf(Op::ShowWarning);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].detail,
            "DirectMusicの読み込みに失敗したんだと思います。 | "
            "Windows95/98では日本語パスでは動作しません。ファイルを他の場所に移動してから再度実行してください。");
  EXPECT_TRUE(h.dev.CallsOf(Op::ShowWindow).empty());
  EXPECT_TRUE(h.dev.CallsOf(Op::CloseMusic).empty()) << "no ShutDown after a dialog";
}

INSTANTIATE_TEST_SUITE_P(Tunes, MissingTune, ::testing::Values("BGM.MID", "BGM2.MID", "title.mid"));

// A failing music device gives the same single warning box as a missing tune.
TEST(StartUp, MusicDeviceFailureShowsTheMusicDialog) {
  GameHarness h;
  h.dev.FailNext(Op::OpenMusic);
  EXPECT_EQ(h.Start(), 1);
  EXPECT_EQ(h.dev.CallsOf(Op::ShowWarning).size(), 1u);
}

// The exact text of the one ShowWarning box shown for any failure from the window on.
constexpr const char* kGeneralDialog =
    "作者が予期しないエラー | エラーしちゃいました。ごめんなさい。";

// From the showing of the window on, every failure is the general dialog.
class GeneralFailure : public ::testing::TestWithParam<const char*> {};

// The effects load after TakeOverDisplay, so a missing effect gets the general dialog. The display
// is taken once and never given back, and rank.txt keeps the bytes it had before Start.
TEST_P(GeneralFailure, AtStartUpShowsTheGeneralDialogWithoutShutDown) {
  GameHarness h;
  h.folder.Remove(GetParam());
  const std::string rankBefore = h.folder.Read("rank.txt");
  EXPECT_EQ(h.Start(), 1);
  auto boxes = h.dev.CallsOf(Op::ShowWarning);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].detail, kGeneralDialog);
  // The display had been switched already; ShutDown does not run.
  EXPECT_EQ(h.dev.CallsOf(Op::TakeOverDisplay).size(), 1u);
  EXPECT_TRUE(h.dev.CallsOf(Op::GiveBackDisplay).empty());
  EXPECT_EQ(h.folder.Read("rank.txt"), rankBefore);
}

INSTANTIATE_TEST_SUITE_P(Effects, GeneralFailure,
                         ::testing::Values("ok_01.wav", "ok_02.wav", "miss.wav", "ready.wav",
                                           "go.wav"));

// Three good frames run first. The scripted Flip failure then makes Frames return 1 and write
// exactly one stderr line with the "tavrin: " prefix.
TEST(FrameLoop, AFailingFlipEndsThroughTheGeneralDialog) {
  GameHarness h;
  ASSERT_FALSE(h.Start());
  ASSERT_FALSE(h.Frames(3));
  h.dev.FailNext(Op::Flip);
  testing::internal::CaptureStderr();
  EXPECT_EQ(h.Frames(1), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tavrin: scripted failure of Flip\n")
      << "the failure's one line, with the game's prefix";
  auto boxes = h.dev.CallsOf(Op::ShowWarning);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].detail, kGeneralDialog);
  EXPECT_TRUE(h.dev.CallsOf(Op::CloseMusic).empty());
}

// rank.txt is given an extra line before Escape, to show that ShutDown rewrites the file from its
// tables rather than copying it.
TEST(ShutDown, EscapeOnTheTitleWritesRankingsThenReleasesInOrder) {
  GameHarness h;
  ASSERT_FALSE(h.Start());
  h.folder.Write("rank.txt", test::EmptyRankingBytes() + "extra line\r\n");
  ASSERT_FALSE(h.Frames(2));
  h.dev.ClearLog();
  h.dev.PressEscape();
  // Frames returns 0 on a normal end. The whole log after ClearLog is just the three release
  // calls, so the escape frame neither draws nor flips.
  EXPECT_EQ(h.Frames(1), 0);
  std::vector<std::string> trail;
  for (const Call& c : h.dev.Log()) trail.push_back(Describe(c));
  EXPECT_EQ(trail, (std::vector<std::string>{"CloseMusic", "GiveBackDisplay", "Release"}));
  // Rewritten from the tables: values in their read form, the line past the
  // 40th cell gone.
  std::string expected = "B\r\n";
  // After the "B" line come 40 cells that alternate: even cells are ",\r\n" and odd ones "0,\r\n",
  // so the file goes ",\r\n0,\r\n,\r\n..." and the extra line is gone.
  for (int cell = 0; cell < 40; ++cell) expected += cell % 2 ? "0,\r\n" : ",\r\n";
  EXPECT_EQ(h.folder.Read("rank.txt"), expected);
}

// Closing the window ends the program through ShutDown whatever the screen,
// the two one-frame states included: there the close comes in the batch of
// keys that entered them.
struct CloseCase {
  // Printed as the case and used as its test name.
  const char* name;
  // The screen the close must be handled on.
  Screen screen;
  void (*reach)(test::PlayDriver& d);  // leaves the close to be queued
  // When true, the keys are typed but no frame runs, so the close reaches the game in the same
  // batch. That is why the screen is not checked before the close.
  bool withTheLastKeys;                // the close follows keys that finish a line
};

// Chooses the first menu item, enters the name "c", then runs frames until typing begins.
void PlayToTyping(test::PlayDriver& d) {
  d.ChooseMenu(0);
  d.EnterName("c");
  d.UntilState(Screen::Typing);
}

// After four lines are typed, each followed by a frame and a wait for Typing, the player is typing
// the fifth line.
void PlayToLastQuestion(test::PlayDriver& d) {
  PlayToTyping(d);
  for (int q = 1; q <= 4; ++q) {
    d.h.dev.Type(d.Line());
    d.Frame();
    d.UntilState(Screen::Typing);
  }
}

// NextQuestion and GameEnd last one frame each, so they are reached by queuing the keys that
// finish a line together with the close. Ranking10 is menu item 3, and Ranking20 is one Down key
// further on.
const CloseCase kCloseCases[] = {
    {"Title", Screen::Title, [](test::PlayDriver&) {}, false},
    {"NameEntry", Screen::NameEntry, [](test::PlayDriver& d) { d.ChooseMenu(0); }, false},
    {"GameIntro", Screen::GameIntro, [](test::PlayDriver& d) { d.ChooseMenu(0); d.EnterName("c"); }, false},
    {"NextQuestion", Screen::NextQuestion, PlayToTyping, true},
    {"ShowGenre", Screen::ShowGenre,
     [](test::PlayDriver& d) { d.ChooseMenu(0); d.EnterName("c"); d.UntilState(Screen::ShowGenre); }, false},
    {"ShowQuestion", Screen::ShowQuestion,
     [](test::PlayDriver& d) { d.ChooseMenu(0); d.EnterName("c"); d.UntilState(Screen::ShowQuestion); }, false},
    {"Typing", Screen::Typing, PlayToTyping, false},
    {"GameEnd", Screen::GameEnd, PlayToLastQuestion, true},
    {"Result", Screen::Result,
     [](test::PlayDriver& d) {
       // Finishing the last line and running its frame passes through GameEnd, which lasts one
       // frame, and leaves the game on Result.
       PlayToLastQuestion(d);
       d.h.dev.Type(d.Line());
       d.Frame();
     },
     false},
    {"Ranking10", Screen::Ranking10, [](test::PlayDriver& d) { d.ChooseMenu(3); }, false},
    {"Ranking20", Screen::Ranking20,
     [](test::PlayDriver& d) {
       d.ChooseMenu(3);
       d.h.dev.KeyDown(kKeyDown);
       d.Frame();
     },
     false},
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ClosingTheWindow : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ClosingTheWindow, EndsThroughShutDownFromEveryScreen) {
  const CloseCase& c = GetParam();
  GameHarness h;
  // A bank with a single entry, so the line the driver asks to be typed is the same every time.
  h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}}));
  ASSERT_FALSE(h.Start());
  test::PlayDriver d(h);
  // One frame runs first so that the title screen is running before the case's steps.
  d.Frame();
  c.reach(d);
  if (c.withTheLastKeys) h.dev.Type(d.Line());
  if (!c.withTheLastKeys) {
    ASSERT_EQ(h.g().ScreenState, c.screen);
  }
  // This name can reach rank.txt only if ShutDown writes the tables.
  h.g().Rank10Speed[0].name = U"closed";  // in memory only, until ShutDown writes it
  h.dev.ClearLog();
  h.dev.CloseWindow();
  // This key is queued after the close. Neither the screen nor PlayerName may change because of
  // it.
  h.dev.KeyPress(U'x');  // no event after the close is handled
  EXPECT_EQ(h.Frames(1), 0);
  EXPECT_EQ(h.g().ScreenState, c.screen) << "the close was handled on this screen";
  std::vector<std::string> trail;
  // Only release calls, dialogs and Flip are kept, so the expected trail also proves that the
  // closing frame flipped nothing and showed no dialog.
  for (const Call& call : h.dev.Log()) {
    if (call.op == Op::CloseMusic || call.op == Op::GiveBackDisplay || call.op == Op::Release ||
        call.op == Op::ShowWarning || call.op == Op::ReportError || call.op == Op::Flip) {
      trail.push_back(OpName(call.op));
    }
  }
  EXPECT_EQ(trail, (std::vector<std::string>{"CloseMusic", "GiveBackDisplay", "Release"}));
  EXPECT_NE(h.folder.Read("rank.txt").find("closed,\r\n"), std::string::npos) << "the rankings were written";
  EXPECT_TRUE(h.g().PlayerName.empty() || h.g().PlayerName.back() != U'x') << "a key after the close";
}

// The case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Screens, ClosingTheWindow, ::testing::ValuesIn(kCloseCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ShutDown, ARankingFileThatCannotBeWrittenIsReportedAndTheRestDoesNotRun) {
  GameHarness h;
  ASSERT_FALSE(h.Start());
  h.dev.PressEscape();
  {
    // While this object lives, file writes fail. ShutDown then reports rank.txt, stops before
    // CloseMusic and leaves the file as Start left it.
    const test::FailingWrites failing;
    EXPECT_EQ(h.Frames(1), 1);
  }
  auto errors = h.dev.CallsOf(Op::ReportError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].detail.find("rank.txt"), std::string::npos);
  EXPECT_TRUE(h.dev.CallsOf(Op::CloseMusic).empty());
  EXPECT_EQ(h.folder.Read("rank.txt"), test::EmptyRankingBytes());
}

}  // namespace
}  // namespace tavrin

#include "shell/form1.h"

#include <exception>
#include <system_error>

#include "datafiles/history_file.h"
#include "datafiles/history_keeper.h"
#include "datafiles/player_files.h"
#include "datafiles/question_bank.h"
#include "datafiles/ranking.h"
#include "device/stderr_line.h"
#include "effects/sparks.h"
#include "effects/warp.h"
#include "play/game_flow.h"
#include "play/keyboard.h"
#include "play/shutdown.h"
#include "screens/play_screens.h"
#include "screens/ranking_screens.h"
#include "screens/title_screen.h"
#include "screens/weak_key_page.h"
#include "sound/cues.h"
#include "state/game_failure.h"
#include "state/program_end.h"

namespace tavrin {

Form1::Form1(Device& device, Places places, RomajiMode romaji)
    : device_(device), places_(std::move(places)) {
  g_.Dx = &device_;
  g_.Romaji = romaji;
}

Form1::Form1(Device& device, std::string programFolder, RomajiMode romaji)
    : Form1(device, Places{.programFolder = std::move(programFolder)}, romaji) {}

void Form1::SetProgress(Progress progress) {
  g_.Edition = std::move(progress.edition);
  g_.Drill = progress.drill;
  keepHistory_ = progress.keepHistory;
}

int Form1::Run() {
  if (auto status = Start()) return *status;
  while (true) {
    if (auto status = Frame()) return *status;
  }
}

std::optional<int> Form1::Start() {
  // No trap yet: any failure here, a data file that cannot be read above all,
  // is reported by the plain error box, before any window is shown.
  try {
    device_.Randomize();
    PlaceFiles();
    g_.CurrentQuestion = 0;
    LoadQuestionBank(g_);
    ProvideRankingFile(g_, g_.RankingFile);
    LoadRanking(g_);
    OpenHistory();
    for (Spark& spark : g_.SparkPool) spark.live = kFalse;
  } catch (const std::exception& e) {
    device_.ReportError(e.what());
    return 1;
  }

  try {
    StartMusic();
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const std::exception& e) {
    WriteStderrLine(e.what());
    device_.ShowWarning(kMusicTrapTitle, kMusicTrapMessage);
    return 1;
  } catch (...) {
    device_.ShowWarning(kMusicTrapTitle, kMusicTrapMessage);
    return 1;
  }

  try {
    StartDisplayAndSound();
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (...) {
    return GeneralTrap();
  }
  return std::nullopt;
}

// The data folder, and where the bank and the ranking are read and written:
// the player's own folder when the data folder is not theirs to write, and
// for the rankings a folder shared with others when one is named.
void Form1::PlaceFiles() {
  g_.DataPath = FindDataPath(places_);
  const bool writable = places_.canCreateFilesIn ? places_.canCreateFilesIn(g_.DataPath)
                                                 : CanCreateFilesIn(g_.DataPath);
  PlacePlayerFiles(g_, places_.playerFolder, writable, places_.rankingsFolder);
  if (!places_.rankingsFolder.empty()) CheckRankingsFolder(places_.rankingsFolder);
}

// The history beside the rankings; its keeper reads the file's tail and
// writes the games on a thread of its own, so start-up does not wait for it.
// A history that cannot be kept is told and the game goes on without one.
void Form1::OpenHistory() {
  if (!keepHistory_) return;
  const std::string file = HistoryFileOf(g_);
  try {
    g_.History = std::make_shared<HistoryKeeper>(file);
  } catch (const std::system_error& e) {
    WriteStderrLine(file + ": the games of this run cannot be kept: " + e.what());
  }
}

void Form1::StartMusic() {
  device_.OpenMusic();
  g_.MusicPerformance = true;
  device_.StopTune(g_.CurrentTune, g_.TunePlayState);
  // Loading every tune now makes a missing one fail here, at start-up.
  g_.CurrentTune = device_.LoadTune(g_.DataPath + kGameTuneFile);
  g_.CurrentTune = device_.LoadTune(g_.DataPath + kGameTune2File);
  g_.CurrentTune = device_.LoadTune(g_.DataPath + kTitleTuneFile);
  device_.SetRepeats(g_.CurrentTune, 999);
  device_.SetMasterVolume(kMasterVolume);
}

void Form1::StartDisplayAndSound() {
  device_.ShowWindow();
  device_.TakeOverDisplay();
  device_.OpenSoundDevice();
  for (const EffectFile& effect : kEffectFiles) g_.*effect.buffer = device_.LoadEffect(g_.DataPath + effect.file);
  device_.OpenScreen();

  g_.QuestionNo = 0;
  g_.MissFlash = kFalse;
  g_.MenuChoice = 0;
  g_.PlayerName.clear();
  g_.NewRank10Speed = kNoRow;
  g_.NewRank10Acc = kNoRow;
  g_.NewRank20Speed = kNoRow;
  g_.NewRank20Acc = kNoRow;
  g_.ScrollX = 700;
  g_.ScreenState = Screen::Title;
  BgmTitle(g_);
}

// The steps of a frame, numbered: comments elsewhere point here ("frame step
// 4"). A key handler's change of ScreenState takes effect at step 6 of the
// same frame.
std::optional<int> Form1::Frame() {
  try {
    DeliverEvents();                                 // 1. window events; the key handlers
    device_.ClearBackBuffer();                       // 2. the screen to black
    device_.SetFontSize(12);                         // 3. font size 12
    MoveAndDrawSparks(g_);                           // 4. the sparks
    if (g_.WarpOn == kTrue) MoveAndDrawWarp(g_);     // 5. the warp dots, while WarpOn
    RunScreenState();                                // 6. the work of the screen state
    device_.Flip();                                  // 7. show the frame, paced to 60 a second
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (...) {
    return GeneralTrap();
  }
  return std::nullopt;
}

void Form1::DeliverEvents() {
  InputEvent event;
  while (device_.PollEvent(event)) {
    switch (event.kind) {
      case InputEvent::Kind::KeyDown: KeyDown(g_, static_cast<int>(event.code)); break;
      case InputEvent::Kind::KeyPress: KeyPress(g_, event.code); break;
      case InputEvent::Kind::Close: ShutDown(g_);
    }
    FollowNameEntry();
  }
}

// The input method is on exactly while a name is entered; switched right after
// the key that enters or leaves name entry, so the keys after it in the same
// frame already go the new way.
void Form1::FollowNameEntry() {
  const bool wanted = g_.ScreenState == Screen::NameEntry;
  if (wanted == nameInput_) return;
  device_.SetNameInput(wanted, kNameField.x1, kNameField.y1, kNameField.x2, kNameField.y2);
  nameInput_ = wanted;
}

// The work of each screen state (frame step 6). States whose frame only
// draws and waits for keys (the title, result, name entry, both rankings and
// the weak-key page) live in screens; the states with timed phases, question picking and
// scoring (the game's own states, NextQuestion to GameEnd) live in play,
// which sits above screens and draws them through it.
void Form1::RunScreenState() {
  using StateWork = void (*)(GameState&);
  struct Entry {
    Screen state;
    StateWork work;
  };
  static constexpr Entry kWork[] = {
      {Screen::Title, TitleFrame},
      {Screen::NextQuestion, NextQuestionFrame},
      {Screen::ShowGenre, ShowGenreFrame},
      {Screen::ShowQuestion, ShowQuestionFrame},
      {Screen::Typing, TypingFrame},
      {Screen::GameIntro, GameIntroFrame},
      {Screen::GameEnd, GameEndFrame},
      {Screen::Result, ResultFrame},
      {Screen::NameEntry, NameEntryFrame},
      {Screen::Ranking10, Ranking10Frame},
      {Screen::Ranking20, Ranking20Frame},
      {Screen::WeakKeyPage, WeakKeyPageFrame},
  };
  for (const Entry& entry : kWork) {
    if (entry.state == g_.ScreenState) {
      entry.work(g_);
      return;
    }
  }
  throw GameFailure("screen state out of range");
}

int Form1::GeneralTrap() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    WriteStderrLine(e.what());
  } catch (...) {
  }
  device_.ShowWarning(kGeneralTrapTitle, kGeneralTrapMessage);
  return 1;
}

}  // namespace tavrin

#pragma once
// GameState: every variable of the game in one plain record, owned by the
// window (Form1) from start-up to the end. Routines read and write its fields
// directly, as the game always did. Field names are the game's own.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device.h"
#include "romaji/matcher.h"
#include "state/checked.h"
#include "state/game_history.h"
#include "state/game_record.h"
#include "state/weak_key_figures.h"

namespace tavrin {

// How the player's keys are judged: the game's own judgement with its six
// accepted alternatives, or free romaji, which takes every spelling a Japanese
// input method takes. Chosen at start-up for the program's life.
enum class RomajiMode : std::uint8_t { Standard, Free };

enum class Screen : std::uint8_t {
  Title = 0,
  NextQuestion = 1,
  ShowGenre = 2,
  ShowQuestion = 3,
  Typing = 4,
  GameIntro = 5,
  GameEnd = 6,
  Result = 7,
  NameEntry = 8,
  Ranking10 = 100,
  Ranking20 = 101,
  // The weak-key page: Tab on the result shows it, Tab or Escape goes back.
  // No other key of any screen leads here.
  WeakKeyPage = 110,
};

inline constexpr int kBankSlots = 1000;   // records 0..999
inline constexpr int kSparkSlots = 153;   // slots 0..152
inline constexpr int kWarpDots = 50;
inline constexpr int kRankRows = 5;
inline constexpr std::uint8_t kNoRow = 255;  // none, in the new-record rows

struct Spark {
  float x = 0, y = 0, vx = 0, vy = 0;
  std::uint8_t r = 0, g = 0, b = 0;
  Flag live = kFalse;
};

struct WarpDot {
  float x = 0, y = 0, vx = 0, vy = 0;
  Flag live = kFalse;
};

struct RankRow {
  std::u32string name;
  std::u32string value;  // the text of a number
};
using RankTable = std::array<RankRow, kRankRows>;

// A finished challenge game as InsertRanking enters it.
struct RankResult {
  int gameLength = 0;  // 10 or 20
  float speed = 0, accuracy = 0;
  std::u32string name, speedText, accuracyText;
};

struct GenreRgb {
  Int16 r, g, b;
};

struct GameState {
  // ---- Device handles. The display objects (DDraw, PrimarySurface,
  // BackBuffer, DSound) live inside the device; the handles the game passes
  // around are these.
  Device* Dx = nullptr;  // the platform, in place of DxRoot
  bool MusicPerformance = false;  // created by the music start-up
  EffectBuffer OkSound1 = kNoHandle, OkSound2 = kNoHandle, MissSound = kNoHandle,
               ReadySound = kNoHandle, GoSound = kNoHandle;
  Tune CurrentTune = kNoHandle;
  TunePlaying TunePlayState = kNoHandle;

  // ---- Where the files are. DataPath: the data folder, ending in a slash:
  // "data/" beside the program, or the share folder of an installed one
  // (shell/places.h); the tunes, the effects and the shipped bank and
  // ranking lie there. PlayerPath: the folder of the files that change with
  // play, ending in a slash: DataPath while the player can write there, else
  // the player's own folder for the edition (datafiles/player_files.h).
  // RankingPath: the folder where the rankings are kept, ending in a slash:
  // PlayerPath, or the folder a class or a family shares (rankings= in
  // settings.ini, --rankings); every file that goes with the rankings lies
  // there. BankFile and RankingFile: the full paths of the bank and the
  // ranking file in use; a later ranking file lies in RankingPath beside
  // rank.txt.
  std::string DataPath;
  std::string PlayerPath;
  std::string RankingPath;
  std::string BankFile;
  std::string RankingFile;

  // ---- Question bank. Record 0 is the header; its question line is the title.
  std::array<std::u32string, kBankSlots> GenreText{};
  std::array<std::u32string, kBankSlots> QuestionText{};
  std::array<std::u32string, kBankSlots> RomajiText{};
  Int16 RecordCount;
  Byte TitleLen;

  // ---- Current question.
  Int16 CurrentQuestion;
  std::array<Int16, 20> AskedQuestions{};
  Byte QuestionNo;
  Byte TypedPos;
  Byte RomajiLen;
  Byte QuestionLen;
  Int16 QuestionX;
  Int16 RomajiX;
  Int16 RomajiFontSize;
  std::u32string ExpectedChar;
  std::u32string TypedChar;

  // ---- Free romaji. The mode, and in free romaji the current question's
  // matcher, made by play when the question is picked; none when the line
  // cannot be read back, and the question is then judged as usual. FreeLine
  // is the romaji line as the player's spellings have made it.
  RomajiMode Romaji = RomajiMode::Standard;
  std::optional<RomajiMatcher> FreeMatcher;
  std::u32string FreeLine;

  // ---- Counters and timers. Ticks are unsigned so that elapsed times are
  // plain unsigned differences across the 49.7-day wrap of the tick count.
  // The keystroke counters are 32-bit so a very long game keeps counting.
  std::int32_t CorrectCount = 0;
  std::int32_t MissCount = 0;
  std::uint32_t PhaseMark = 0;
  std::uint32_t TypingMs = 0;
  std::uint32_t TypingMark = 0;
  std::u32string ElapsedText;

  // ---- Scoring and per-question display.
  float Speed = 0;
  float Accuracy = 0;
  std::u32string SpeedText;
  std::u32string AccuracyText;
  Flag PerfectFlag = kFalse;
  Flag MissFlash = kFalse;
  GenreRgb GenreColor;
  Int16 GenreX;
  Int16 GenreY;
  Byte BurstExtra;

  // ---- Player, menu and title.
  Screen ScreenState = Screen::Title;
  Byte GameLength;
  Byte MenuChoice;
  std::u32string PlayerName;
  Int16 ScrollX;
  Int16 TitleTick;

  // ---- Ranking.
  RankTable Rank10Speed{}, Rank10Acc{}, Rank20Speed{}, Rank20Acc{};
  Byte NewRank10Speed, NewRank10Acc, NewRank20Speed, NewRank20Acc;
  Byte SparkleTick;
  // Other copies write the ranking file too. RankingFileSeen: its bytes as
  // this copy last read or wrote them (none: there was no file), which tells
  // a write whether another copy wrote since. UnwrittenResults: the results
  // entered in this run that the file does not hold yet, in their order.
  std::optional<std::string> RankingFileSeen;
  std::vector<RankResult> UnwrittenResults;

  // ---- Effects.
  std::array<Spark, kSparkSlots> SparkPool{};
  Flag WarpOn = kFalse;
  std::array<WarpDot, kWarpDots> WarpDots{};

  // ---- The player's progress (docs/history.md). ThisGame: the record of
  // the game being played, counted key by key (play/key_counting.h);
  // LastHitTick: when the line's last key was typed right; QuestionTypingMark:
  // TypingMs when the current question was picked. History: the games kept
  // and the file they are kept in; none when no history is kept. Edition:
  // the product name the records carry. Drill: practice games pick their
  // questions by the player's weak keys (play/drill.h), with DrillShares the
  // running sums of the chances of questions 1 to RecordCount - 1 for the
  // game being played, empty when it picks as the game always did.
  // WeakKeys: what the weak-key page shows.
  std::string Edition = "Tavrin";
  GameRecord ThisGame;
  std::uint32_t LastHitTick = 0;
  std::uint32_t QuestionTypingMark = 0;
  std::shared_ptr<GameHistory> History;
  bool Drill = false;
  std::vector<double> DrillShares;
  WeakKeyFigures WeakKeys;
};

// The romaji line shown for the current question: the bank's line, or in
// free romaji the line as the player's spellings have made it. TypedPos
// counts its characters typed, RomajiLen its length.
inline const std::u32string& ShownRomaji(const GameState& g) {
  return g.FreeMatcher ? g.FreeLine : g.RomajiText.at(g.CurrentQuestion);
}

// Milliseconds from a mark to now, across the wrap of the tick count.
inline std::uint32_t Elapsed(std::uint32_t now, std::uint32_t mark) { return now - mark; }

}  // namespace tavrin

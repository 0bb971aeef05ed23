// Fuzzes the whole key handling: the input is a script of key-downs,
// key-presses, clock moves and frames, played through Form1 on the recording
// backend from start-up on. After every frame the state must keep its rules
// (game_invariants.h) and the log must hold no message box: with this data
// folder nothing the player does may reach either failure trap. The program
// ending through ShutDown (Escape on the title, the window closed) ends the
// input, once the ranking file it wrote reads back as the tables it held.
// Every input is played twice: in the game's own judgement and in free romaji,
// each of which must leave the other's ranking file alone.
//
// Script: one byte chooses an operation (its value modulo kOpCount); the
// operations marked "a" take the next byte as their argument.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "datafiles/cp932.h"
#include "datafiles/ranking.h"
#include "device/recording/recording_device.h"
#include "game_invariants.h"
#include "shell/form1.h"

namespace fs = std::filesystem;

namespace {

using tavrin::Form1;
using tavrin::GameState;
using tavrin::RecordingDevice;
using tavrin::RomajiMode;
using tavrin::Screen;

enum Operation : std::uint8_t {
  kDownEnter,        // key-down 13 alone
  kDownEscape,       // key-down 27 alone
  kDownUp,           // key-down 38
  kDownDown,         // key-down 40
  kDownOther,        // a: key-down with code a
  kCharEnter,        // key-press 13 alone
  kCharBackspace,    // key-press 8
  kCharEscape,       // key-press 27 alone
  kCharAscii,        // a: key-press a & 0x7F
  kCharKana,         // a: key-press U+3041 + a (hiragana, katakana)
  kCharOdd,          // a: key-press from kOddCodes: controls, unencodable, invalid
  kCharExpected,     // key-press the line's next character not yet queued
  kRestOfLine,       // key-presses for the rest of the line
  kEnterKey,         // Enter as the SDL backend sends it: key-down, key-press
  kEscapeKey,        // Escape likewise
  kFrames,           // a: 1 + a % 8 frames
  kManyFrames,       // a: 4 * (a + 1) frames, enough for every timed phase
  kAdvance,          // a: clock forward a ms (a < 128) or (a - 128) * 100 ms
  kClockJump,        // a: huge jump, just before the wrap, half the range, or ms per frame
  kClose,            // the window is closed
  kOpCount
};

constexpr char32_t kOddCodes[] = {
    0, 1, 0x1F, 0x7F, 0x80, 0x9F, 0xA0, 0xA5, 0xFF, U'\\', U'~', U',', U'，', U'　',
    0x2015, 0x2212, 0x301C, 0xFF5E, 0x2225, 0xFFFD, 0xFFFF, 0xD800, 0xDFFF, 0x1F600,
    0x10FFFF, 0x110000, 0x7FFFFFFF, 0xFFFFFFFF};

// Frames one input may run; enough for a 20-question game.
constexpr int kFrameBudget = 8000;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "keys: %s\n", what.c_str());
  std::abort();
}

std::string Cp932Lines(std::u32string_view text) {
  std::u32string crlf;
  for (char32_t c : text) {
    if (c == U'\n') crlf += U'\r';
    crlf += c;
  }
  auto bytes = tavrin::EncodeCp932(crlf);
  if (!bytes) Fail("the fuzz data is not CP932");
  return *bytes;
}

// A bank that reaches the accepted alternatives, a one-character line, an
// empty line (only Escape leaves it), a kana line, lines of the full 255, and
// in free romaji lines with many spellings (ん, っ, kana pairs) besides lines
// it cannot read back (hujisan, the kana line, the empty line).
std::string FuzzBank() {
  std::u32string longRomaji, longQuestion;
  while (longRomaji.size() < 255) longRomaji += U"shinda hujitchi ";
  longRomaji.resize(255);
  longQuestion.assign(255, U'長');
  return Cp932Lines(U"fuzz bank\nファズ用の問題集\n\n"
                    U"山\n富士山\nhujisan\n"
                    U"動物\n猫が死んだ\nnekogashinda\n"
                    U"名前\n息吹\nibuki\n"
                    U"一文字\nあ\na\n"
                    U"空\n（空の行）\n\n"
                    U"かな\n仮名\nかな\n"
                    U"写真\n今夜写真を撮った\nkonnya shashinn wo totta\n"
                    U"とても長い行のジャンル、六十文字を超えないくらいの長さのジャンル名\n" +
                    longQuestion + U"\n" + longRomaji + U"\n");
}

// Rankings with a few rows filled, so a result can enter above, between or
// below them.
std::string FuzzRanking() {
  const std::u32string firstRows[] = {U"たろう", U"300",   U"はなこ", U"99.5", U"yuki", U"420.2",
                                      U"ゆき",   U"100",   U"じろう", U"250.5"};
  std::u32string text = U"B\n";
  for (int cell = 0; cell < 40; ++cell) {
    text += cell < static_cast<int>(std::size(firstRows)) ? firstRows[cell]
            : cell % 2 == 1                                ? U"0"
                                                           : U"";
    text += U",\n";
  }
  return Cp932Lines(text);
}

// The program folder, made once per process and removed at its end.
class ProgramFolder {
 public:
  ProgramFolder() {
    const char* shm = "/dev/shm";
    std::string base = access(shm, W_OK) == 0 ? shm : fs::temp_directory_path().string();
    std::string pattern = base + "/tavrin-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
    path_ = pattern;
    fs::create_directory(path_ + "/data");
    Write("mondai.txt", FuzzBank());
    // The recording backend only checks that a tune or effect can be read.
    for (const char* name : {"title.mid", "BGM.MID", "BGM2.MID", "ok_01.wav", "ok_02.wav",
                             "miss.wav", "ready.wav", "go.wav"}) {
      Write(name, "x");
    }
    ranking_ = FuzzRanking();
  }
  ~ProgramFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

  // Every input starts from the same rankings, whatever the last one saved.
  void Reset() const {
    Write("rank.txt", ranking_);
    Write("rank-free.txt", ranking_);
  }
  const std::string& Path() const { return path_; }
  const std::string& Ranking() const { return ranking_; }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ + "/data/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) Fail("cannot write " + name);
  }

  std::string path_;
  std::string ranking_;
};

class Player {
 public:
  Player(const std::uint8_t* data, std::size_t size, RomajiMode romaji)
      : data_(data), size_(size), romaji_(romaji) {}

  void Run(const ProgramFolder& folder) {
    folder.Reset();
    auto form = std::make_unique<Form1>(dev_, folder.Path(), romaji_);
    if (form->Start()) Fail("start-up failed: " + LogText());
    CheckLog();
    form_ = form.get();
    while (pos_ < size_ && !ended_ && frames_ < kFrameBudget) Step();
    const char* other = romaji_ == RomajiMode::Free ? "rank.txt" : "rank-free.txt";
    if (folder.Read(other) != folder.Ranking()) Fail(std::string(other) + " was written in the other mode");
  }

 private:
  std::uint8_t Argument() { return pos_ < size_ ? data_[pos_++] : 0; }
  GameState& g() { return form_->State(); }

  void Step() {
    switch (static_cast<Operation>(data_[pos_++] % kOpCount)) {
      case kDownEnter: dev_.KeyDown(tavrin::kKeyEnter); break;
      case kDownEscape: dev_.KeyDown(tavrin::kKeyEscape); break;
      case kDownUp: dev_.KeyDown(tavrin::kKeyUp); break;
      case kDownDown: dev_.KeyDown(tavrin::kKeyDown); break;
      case kDownOther: dev_.KeyDown(Argument()); break;
      case kCharEnter: dev_.KeyPress(tavrin::kCharEnter); break;
      case kCharBackspace: dev_.KeyPress(tavrin::kCharBackspace); break;
      case kCharEscape: dev_.KeyPress(tavrin::kCharEscape); break;
      case kCharAscii: dev_.KeyPress(Argument() & 0x7F); break;
      case kCharKana: dev_.KeyPress(0x3041 + Argument()); break;
      case kCharOdd: dev_.KeyPress(kOddCodes[Argument() % std::size(kOddCodes)]); break;
      case kCharExpected: dev_.KeyPress(Upcoming(queuedAhead_++)); break;
      case kRestOfLine:
        while (Upcoming(queuedAhead_) != 0) dev_.KeyPress(Upcoming(queuedAhead_++));
        break;
      case kEnterKey: dev_.PressEnter(); break;
      case kEscapeKey: dev_.PressEscape(); break;
      case kFrames: Frames(1 + Argument() % 8); break;
      case kManyFrames: Frames(4 * (Argument() + 1)); break;
      case kAdvance: {
        const std::uint32_t a = Argument();
        dev_.Advance(a < 128 ? a : (a - 128) * 100);
        break;
      }
      case kClockJump: {
        const std::uint32_t a = Argument();
        switch (a % 4) {
          case 0: dev_.Advance(a << 24); break;
          case 1: dev_.SetTime(0xFFFFFFFFu - a * 8); break;
          case 2: dev_.Advance(0x80000000u); break;
          default: dev_.SetMsPerFlip(a % 64); break;
        }
        break;
      }
      case kClose: dev_.CloseWindow(); break;
      case kOpCount: break;
    }
  }

  // The character of the shown line `ahead` places past the typing position,
  // while typing; 0 past the line's end. Outside Typing, an 'a'. In free
  // romaji, keys typed as the line shows them leave it as it is.
  char32_t Upcoming(int ahead) {
    if (g().ScreenState != Screen::Typing) return ahead == 0 ? U'a' : 0;
    const std::u32string& line = tavrin::ShownRomaji(g());
    const std::size_t at = static_cast<std::size_t>(g().TypedPos) + ahead;
    return at < line.size() ? line[at] : 0;
  }

  void Frames(int n) {
    for (int i = 0; i < n && !ended_; ++i) {
      std::optional<int> status = form_->Frame();
      ++frames_;
      queuedAhead_ = 0;
      CheckLog();
      if (status) {
        if (*status != 0) Fail("the program ended with status " + std::to_string(*status));
        CheckSavedRankings();
        ended_ = true;
        return;
      }
      if (trace_ && g().ScreenState != lastState_) {
        lastState_ = g().ScreenState;
        std::fprintf(stderr, "%s frame %d: state %d, question %d of %d, typed %d of %d, misses %d\n",
                     romaji_ == RomajiMode::Free ? "free" : "standard", frames_,
                     static_cast<int>(lastState_), static_cast<int>(g().QuestionNo),
                     static_cast<int>(g().GameLength), static_cast<int>(g().TypedPos),
                     static_cast<int>(g().RomajiLen), g().MissCount);
      }
      if (const char* broken = tavrin::BrokenInvariant(g())) {
        Fail(std::string(broken) + " (state " + std::to_string(static_cast<int>(g().ScreenState)) +
             ")");
      }
      if (dev_.NameInputOn() != (g().ScreenState == tavrin::Screen::NameEntry)) {
        Fail("the input method is " + std::string(dev_.NameInputOn() ? "on" : "off") + " in state " +
             std::to_string(static_cast<int>(g().ScreenState)));
      }
      dev_.ClearLog();
    }
  }

  // ShutDown wrote the tables; the next start-up must read them back: names
  // exactly (a comma as "，"), values as numbers.
  void CheckSavedRankings() {
    static const auto read = std::make_unique<GameState>();
    read->RankingFile = g().RankingFile;
    read->Romaji = g().Romaji;
    try {
      tavrin::LoadRanking(*read);
    } catch (const tavrin::DataFileError& e) {
      Fail(std::string("the ranking file written at shut-down does not load: ") + e.what());
    }
    const tavrin::RankTable* held[] = {&g().Rank10Speed, &g().Rank10Acc, &g().Rank20Speed,
                                       &g().Rank20Acc};
    const tavrin::RankTable* back[] = {&read->Rank10Speed, &read->Rank10Acc, &read->Rank20Speed,
                                       &read->Rank20Acc};
    for (int t = 0; t < 4; ++t) {
      for (int row = 0; row < tavrin::kRankRows; ++row) {
        std::u32string name = (*held[t])[row].name;
        for (char32_t& c : name) {
          if (c == U',') c = U'，';
        }
        if ((*back[t])[row].name != name) Fail("a saved name comes back changed");
        if (tavrin::ValueOf((*back[t])[row].value) != tavrin::ValueOf((*held[t])[row].value)) {
          Fail("a saved value comes back changed");
        }
      }
    }
  }

  void CheckLog() {
    for (const tavrin::Call& call : dev_.Log()) {
      if (call.op == tavrin::Op::ShowWarning || call.op == tavrin::Op::ReportError) {
        Fail("message box: " + LogText());
      }
    }
  }

  std::string LogText() const {
    std::string text;
    for (const tavrin::Call& call : dev_.Log()) {
      if (call.op == tavrin::Op::ShowWarning || call.op == tavrin::Op::ReportError) {
        text += tavrin::Describe(call) + "\n";
      }
    }
    return text;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  RomajiMode romaji_;
  std::size_t pos_ = 0;
  RecordingDevice dev_;
  Form1* form_ = nullptr;
  int frames_ = 0;
  int queuedAhead_ = 0;
  bool ended_ = false;
  // TAVRIN_FUZZ_TRACE=1 prints every change of screen state, to see what a
  // script reaches.
  const bool trace_ = std::getenv("TAVRIN_FUZZ_TRACE") != nullptr;
  Screen lastState_ = Screen::Title;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ProgramFolder folder;
  for (RomajiMode romaji : {RomajiMode::Standard, RomajiMode::Free}) Player(data, size, romaji).Run(folder);
  return 0;
}

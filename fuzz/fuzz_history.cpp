// Fuzzes the history's reader. The first byte chooses how the rest is read:
//
//  - even: the bytes of a history file. Its tail, as the game reads it, must
//    be the newest good lines of a plain reading line by line, each record
//    taken must keep every rule of a record (checked here on its own, not by
//    the reader's code), and written again it must read back the same.
//  - odd: a record made from the bytes and written as a line, which must read
//    back the same; then that line damaged as the rest of the bytes say
//    (torn at any byte, one to four bytes changed, put in or taken out, a
//    torn line with a whole one after it). A damaged line that is not the
//    line itself must never be taken for a good record.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/history_file.h"
#include "datafiles/history_line.h"
#include "state/game_state.h"

namespace {

using tavrin::GameRecord;
using tavrin::HistoryLineReading;
using Kind = HistoryLineReading::Kind;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "history: %s\n", what.c_str());
  std::abort();
}

// The bytes, one at a time; zeros once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t Number(int bytes) {
    std::uint32_t n = 0;
    for (int i = 0; i < bytes; ++i) n = n << 8 | Next();
    return n;
  }
  bool Left() const { return pos_ < size_; }
  std::string_view Rest() const { return {reinterpret_cast<const char*>(data_) + pos_, size_ - pos_}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// ---- The rules of a record, as docs/history.md gives them ----------------------

bool IsCharacter(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

const char* BrokenRule(const GameRecord& r) {
  if (r.length != 5 && r.length != 10 && r.length != 20) return "a length of neither 5, 10 nor 20";
  if (r.name.empty() || r.name.size() > 10) return "a name of no or more than 10 characters";
  if (r.edition.empty()) return "no edition";
  if (r.time.size() != 25 || r.time[10] != 'T') return "a time of another shape";
  if (r.correct < 0 || r.misses < 0) return "a negative count";
  if (r.accuracy && !(*r.accuracy >= 0 && *r.accuracy <= 100)) return "an accuracy outside 0 to 100";
  if (r.speed && !(std::isfinite(*r.speed) && *r.speed >= 0)) return "a speed below 0";
  if (r.questions.size() != static_cast<std::size_t>(r.length)) return "not a question per question";
  std::uint32_t typing = 0;
  for (const auto& q : r.questions) {
    if (q.number < 1 || q.number > 998) return "a question outside the bank";
    typing += q.typingMs;
  }
  if (typing != r.typingMs) return "question times not adding up";
  std::int64_t right = 0, missed = 0;
  for (std::size_t i = 0; i < r.keys.size(); ++i) {
    const auto& k = r.keys[i];
    if (!IsCharacter(k.key)) return "a key that is no character";
    if (i > 0 && r.keys[i - 1].key >= k.key) return "keys out of order";
    if (k.Asked() == 0) return "a key never asked for";
    if (k.timed > k.right) return "more times than right keystrokes";
    std::int64_t instead = 0;
    for (const auto& t : r.instead) {
      if (t.key == k.key) instead += t.count;
    }
    if (instead != k.missed) return "keys typed instead that are not the key's misses";
    right += k.right;
    missed += k.missed;
  }
  for (const auto& t : r.instead) {
    if (t.count == 0 || !IsCharacter(t.typed)) return "a key typed instead counted 0 times or no character";
  }
  if (right != r.correct) return "keys typed right that are not the correct keystrokes";
  if (missed > r.misses) return "more keys missed than misses";
  return nullptr;
}

// A good line: its record keeps the rules and comes back the same when
// written again.
void CheckGood(const HistoryLineReading& read) {
  if (const char* broken = BrokenRule(read.record)) Fail(std::string("a record taken with ") + broken);
  std::string again = tavrin::HistoryLineOf(read.record);
  again.pop_back();
  const HistoryLineReading reread = tavrin::ReadHistoryLine(again);
  if (reread.kind != Kind::Good || !(reread.record == read.record)) Fail("a record written again reads otherwise");
}

void RawFile(Bytes& in) {
  const std::size_t most = 1 + in.Next() % 8;
  const std::string_view file = in.Rest();
  std::vector<GameRecord> good;
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t end = std::min(file.find('\n', start), file.size());
    const HistoryLineReading read = tavrin::ReadHistoryLine(file.substr(start, end - start));
    if (read.kind == Kind::Good) {
      CheckGood(read);
      good.push_back(read.record);
    }
    start = end + 1;
  }
  const tavrin::HistoryReading tail = tavrin::HistoryTailOf(file, most, "history.jsonl");
  const std::size_t from = good.size() > most ? good.size() - most : 0;
  if (tail.records != std::vector<GameRecord>(good.begin() + static_cast<std::ptrdiff_t>(from), good.end())) {
    Fail("the tail is not the newest good lines");
  }
}

// ---- A record from the bytes, then damaged ---------------------------------------

constexpr char32_t kKeys[] = {U'a', U'h', U'z', U'-', U' ', U',', U'"', U'\\', U'/', 0, 8, 13, 27, 0x7F,
                              U'A', U'ー', U'あ', 0xFFFD, 0x1F600, U'{', U'}', U':', U'0', U'9'};
constexpr char32_t kNameCharacters[] = {U't', U'a', U'r', U'o', U'た', U'ろ', U'う', U' ', U',', U'"',
                                        U'\\', U'　', U'山', U'～', U'}'};

char32_t KeyOf(Bytes& in) { return kKeys[in.Next() % std::size(kKeys)]; }

GameRecord MakeRecord(Bytes& in) {
  GameRecord r;
  char time[32];
  std::snprintf(time, sizeof time, "%04u-%02u-%02uT%02u:%02u:%02u%c%02u:%02u", 2000 + in.Next() % 100,
                1 + in.Next() % 12, 1 + in.Next() % 31, in.Next() % 24, in.Next() % 60, in.Next() % 61,
                in.Next() % 2 ? '+' : '-', in.Next() % 24, in.Next() % 60);
  r.time = time;
  r.edition = in.Next() % 2 ? "Tavrin" : "Oskel";
  const int lengths[] = {5, 10, 20};
  r.length = lengths[in.Next() % 3];
  r.romaji = in.Next() % 2 ? tavrin::RomajiMode::Free : tavrin::RomajiMode::Standard;
  const int nameLength = 1 + in.Next() % 10;
  for (int i = 0; i < nameLength; ++i) r.name += kNameCharacters[in.Next() % std::size(kNameCharacters)];
  const int keys = in.Next() % 12;
  for (int i = 0; i < keys; ++i) {
    const char32_t key = KeyOf(in);
    tavrin::KeyFigures& k = tavrin::FiguresOf(r.keys, key);
    const std::uint32_t right = in.Number(2), missed = in.Next() % 4;
    k.right += right;
    const std::uint32_t timed = right == 0 ? 0 : in.Number(2) % (right + 1);
    const std::uint64_t mean = in.Number(4);
    // A key met twice is timed as its first meeting said.
    if (k.timed == 0 && timed != 0) {
      k.timed = timed;
      k.timeMs = mean * timed;
    }
    for (std::uint32_t m = 0; m < missed; ++m) {
      k.missed += 1;
      tavrin::AddInstead(r.instead, key, KeyOf(in));
    }
    if (k.Asked() == 0) k.right = 1;
  }
  for (const auto& k : r.keys) r.correct += static_cast<std::int32_t>(k.right);
  for (const auto& t : r.instead) r.misses += static_cast<std::int32_t>(t.count);
  r.misses += in.Next() % 3;
  for (int q = 0; q < r.length; ++q) {
    r.questions.push_back({.number = 1 + static_cast<int>(in.Number(2) % 998), .typingMs = in.Number(4)});
    r.typingMs += r.questions.back().typingMs;
  }
  if (in.Next() % 4) r.speed = in.Number(3) / 10.0;
  if (in.Next() % 4) r.accuracy = in.Number(2) % 10001 / 100.0;
  return r;
}

void Damaged(const std::string& line, const std::string& damaged, const char* how) {
  if (damaged == line) return;
  const HistoryLineReading read = tavrin::ReadHistoryLine(damaged);
  if (read.kind == Kind::Good) Fail(std::string("a line ") + how + " was taken for a good record");
}

void MadeRecord(Bytes& in) {
  const GameRecord r = MakeRecord(in);
  if (const char* broken = BrokenRule(r)) Fail(std::string("the fuzzer made a record with ") + broken);
  std::string line = tavrin::HistoryLineOf(r);
  line.pop_back();
  const HistoryLineReading read = tavrin::ReadHistoryLine(line);
  if (read.kind != Kind::Good) Fail("a record written does not read back: " + read.why);
  if (!(read.record == r)) Fail("a record written reads back otherwise");

  while (in.Left()) {
    const std::size_t at = in.Number(2) % line.size();
    const int count = 1 + in.Next() % 4;
    std::string damaged = line;
    switch (in.Next() % 5) {
      case 0:
        Damaged(line, line.substr(0, at), "torn");
        break;
      case 1:
        for (int i = 0; i < count && at + i < damaged.size(); ++i) damaged[at + i] = static_cast<char>(in.Next());
        Damaged(line, damaged, "changed");
        break;
      case 2:
        for (int i = 0; i < count; ++i) damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(in.Next()));
        Damaged(line, damaged, "with bytes put in");
        break;
      case 3:
        damaged.erase(at, static_cast<std::size_t>(count));
        Damaged(line, damaged, "with bytes taken out");
        break;
      default:
        Damaged(line, line.substr(0, at) + line, "torn with a whole one after it");
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  if (in.Next() % 2 == 0) {
    RawFile(in);
  } else {
    MadeRecord(in);
  }
  return 0;
}

/*
 * Turns a GameRecord into one history line and back. HistoryLineOf writes the fields in a fixed
 * order with nlohmann's ordered JSON, cuts off the closing brace and appends a check field holding
 * the CRC-32 of the text before it. ReadHistoryLine works the other way in stages: blank and
 * length tests, the shape and value of the check, a scan of nesting depth, a parse, the version,
 * and last ReadRecord. ReadRecord's field readers throw Damage at the first bad field, and one
 * catch turns that into a Damaged reading, so a record is either taken whole or not at all.
 */
#include "datafiles/history_line.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "datafiles/crc32.h"
#include "device/utf8.h"
#include "state/game_state.h"

namespace tavrin {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The line ends in ,"check":"xxxxxxxx"} : ten characters, eight hex digits, two.
constexpr std::string_view kCheckOpen = ",\"check\":\"";
constexpr std::size_t kCheckSize = kCheckOpen.size() + 8 + 2;
// The deepest a record nests: the record, keys, a key, its instead.
constexpr int kMaxDepth = 4;
constexpr std::size_t kMaxNameLength = 10;
// With this cap a question number runs from 1 to 998, so its line runs from 4 to 2995.
constexpr int kMaxQuestionNumber = 998;

// Any mode other than Free is written as standard; these are the only two words ReadRecord
// accepts.
const char* RomajiWord(RomajiMode mode) { return mode == RomajiMode::Free ? "free" : "standard"; }

// Unicode scalar values only: nothing past U+10FFFF and nothing in the surrogate range, which
// UTF-8 cannot carry.
bool IsCharacter(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

std::string KeyText(char32_t key) {
  const char32_t c = IsCharacter(key) ? key : 0xFFFD;
  return ToUtf8(std::u32string_view(&c, 1));
}

// The digits are lowercase and zero-padded to exactly eight; the buffer's ninth byte holds the
// terminating NUL. The reader compares bytes, so a check written in uppercase digits does not
// match even when its value is the same.
std::string CheckText(std::string_view before) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc32(before)));
  return hex;
}

// ---- Reading ------------------------------------------------------------

// Thrown by the field readers below, caught in ReadHistoryLine.
struct Damage {
  std::string why;
};

[[noreturn]] void Damaged(std::string why) { throw Damage{std::move(why)}; }

// Only looks the name up; what its value must be is left to the caller.
const Json& Field(const Json& object, const char* name) {
  const auto at = object.find(name);
  if (at == object.end()) Damaged(std::string("no ") + name);
  return *at;
}

// Takes integers only, signed and non-negative or unsigned, so a float such as 3.0 or a negative
// count is damage. most bounds the value so that the casts callers make into 32-bit fields keep it
// whole.
std::uint64_t Whole(const Json& value, const char* name, std::uint64_t most) {
  if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    Damaged(std::string(name) + " is not a whole number of 0 or more");
  }
  const auto n = value.get<std::uint64_t>();
  if (n > most) Damaged(std::string(name) + " is too large");
  return n;
}

std::uint64_t WholeField(const Json& object, const char* name, std::uint64_t most) {
  return Whole(Field(object, name), name, most);
}

// null is how a missing speed or accuracy is written, and it comes back as nullopt. Any other
// value must be a finite JSON number from 0 to most, so accuracy is at most 100 and speed at most
// the largest float.
std::optional<double> ShownNumber(const Json& object, const char* name, double most) {
  const Json& value = Field(object, name);
  if (value.is_null()) return std::nullopt;
  if (!value.is_number()) Damaged(std::string(name) + " is neither a number nor null");
  const double n = value.get<double>();
  if (!std::isfinite(n) || n < 0 || n > most) Damaged(std::string(name) + " is out of its range");
  return n;
}

std::string Text(const Json& object, const char* name) {
  const Json& value = Field(object, name);
  if (!value.is_string()) Damaged(std::string(name) + " is not a text");
  return value.get<std::string>();
}

// A key's name: one character.
char32_t KeyOf(const std::string& text, const char* what) {
  // Exactly one code point: text that is not UTF-8, is empty, or holds two characters such as "ab"
  // is damage.
  const std::optional<std::u32string> key = DecodeUtf8(text);
  if (!key || key->size() != 1) Damaged(std::string(what) + " '" + text + "' is not one character");
  return (*key)[0];
}

// Reads s[from] through s[from + count - 1] with no bound check. CheckTime tests the length of 25
// first, and && stops there when it fails.
bool Digits(std::string_view s, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// 2025-03-01T21:04:05+09:00
void CheckTime(const std::string& t) {
  const bool shaped = t.size() == 25 && Digits(t, 0, 4) && t[4] == '-' && Digits(t, 5, 2) && t[7] == '-' &&
                      Digits(t, 8, 2) && t[10] == 'T' && Digits(t, 11, 2) && t[13] == ':' &&
                      Digits(t, 14, 2) && t[16] == ':' && Digits(t, 17, 2) &&
                      (t[19] == '+' || t[19] == '-') && Digits(t, 20, 2) && t[22] == ':' && Digits(t, 23, 2);
  if (!shaped) Damaged("time is not a local date and time with its offset");
  // two(at) is the two-digit number at that position: the month at 5, the day at 8, the hour at
  // 11, the minute at 14, the second at 17, and the offset's hours and minutes at 20 and 23.
  auto two = [&t](std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
  // These are ranges, not a calendar: day 31 passes in any month, a second of 60 allows a leap
  // second, and the offset's hours run to 23.
  if (two(5) < 1 || two(5) > 12 || two(8) < 1 || two(8) > 31 || two(11) > 23 || two(14) > 59 ||
      two(17) > 60 || two(20) > 23 || two(23) > 59) {
    Damaged("time is out of its range");
  }
}

// Fills r.keys and r.instead and checks them against r.correct and r.misses, so ReadRecord must
// have read those first.
void ReadKeys(const Json& keys, GameRecord& r) {
  if (!keys.is_object()) Damaged("keys is not an object");
  std::uint64_t right = 0, missed = 0;
  // The object's names come in the order of their bytes, which for UTF-8 is
  // the order of the characters.
  for (const auto& [name, value] : keys.items()) {
    if (!value.is_object()) Damaged("key '" + name + "' is not an object");
    KeyFigures k;
    k.key = KeyOf(name, "key");
    k.right = static_cast<std::uint32_t>(WholeField(value, "right", INT32_MAX));
    k.missed = static_cast<std::uint32_t>(WholeField(value, "missed", INT32_MAX));
    k.timed = static_cast<std::uint32_t>(WholeField(value, "timed", INT32_MAX));
    const std::uint64_t mean = WholeField(value, "mean_ms", UINT32_MAX);
    if (k.Asked() == 0) Damaged("key '" + name + "' was never asked for");
    if (k.timed > k.right) Damaged("key '" + name + "' has more times than right keystrokes");
    if (k.timed == 0 && mean != 0) Damaged("key '" + name + "' has a mean time without a time");
    // The file holds only the mean, so the total is rebuilt from it: a mean of 210 over 38 timed
    // keystrokes gives 7980 ms.
    k.timeMs = mean * k.timed;
    const Json& instead = Field(value, "instead");
    if (!instead.is_object()) Damaged("instead of key '" + name + "' is not an object");
    std::uint64_t insteadCount = 0;
    // Each typed name adds one entry to r.instead, ordered by key and, within a key, by the typed
    // key's bytes. r.instead thus comes out grouped and ascending, the way HistoryLineOf walks it.
    for (const auto& [typed, count] : instead.items()) {
      const auto n = Whole(count, "a count of a key typed instead", INT32_MAX);
      if (n == 0) Damaged("a key typed instead of '" + name + "' is counted 0 times");
      insteadCount += n;
      r.instead.push_back({.key = k.key, .typed = KeyOf(typed, "key typed instead"),
                           .count = static_cast<std::uint32_t>(n)});
    }
    // For example, missed 2 needs instead counts that add up to 2, such as {"s":1,"d":1}.
    if (insteadCount != k.missed) Damaged("the keys typed instead of '" + name + "' are not its misses");
    right += k.right;
    missed += k.missed;
    r.keys.push_back(k);
  }
  // Every right keystroke must belong to some key, so the two sums must match exactly. The misses
  // may be more than the per-key total, so only a per-key total above them is damage.
  if (right != static_cast<std::uint64_t>(r.correct)) Damaged("the keys typed right are not the correct keystrokes");
  if (missed > static_cast<std::uint64_t>(r.misses)) Damaged("the keys missed are more than the misses");
}

void ReadQuestions(const Json& questions, GameRecord& r) {
  if (!questions.is_array()) Damaged("questions is not a list");
  // r.length is already read, so a game of length 10 needs exactly 10 question objects.
  if (questions.size() != static_cast<std::size_t>(r.length)) Damaged("questions are not as many as the game's length");
  std::uint32_t sum = 0;
  for (const Json& q : questions) {
    if (!q.is_object()) Damaged("a question is not an object");
    QuestionFigures f;
    f.number = static_cast<int>(WholeField(q, "number", kMaxQuestionNumber));
    if (f.number < 1) Damaged("a question number is 0");
    if (WholeField(q, "line", 3 * kMaxQuestionNumber + 1) != static_cast<std::uint64_t>(3 * f.number + 1)) {
      Damaged("a question's line is not where its number puts it");
    }
    f.typingMs = static_cast<std::uint32_t>(WholeField(q, "typing_ms", UINT32_MAX));
    sum += f.typingMs;  // the game's typing time wraps as these do
    r.questions.push_back(f);
  }
  if (sum != r.typingMs) Damaged("the questions' typing times do not add up to the game's");
}

// The order of reads matters: keys and questions are checked against correct, misses, typingMs and
// length, which must already be set. Fields it does not ask for are ignored.
GameRecord ReadRecord(const Json& j) {
  GameRecord r;
  r.time = Text(j, "time");
  CheckTime(r.time);
  r.edition = Text(j, "edition");
  if (r.edition.empty()) Damaged("edition is empty");
  const std::optional<std::u32string> name = DecodeUtf8(Text(j, "name"));
  // This counts decoded characters, not bytes: ten kana pass although they take 30 bytes.
  if (!name || name->empty() || name->size() > kMaxNameLength) Damaged("name is not 1 to 10 characters");
  r.name = *name;
  // Capped at 20 first, so the cast loses nothing before the test for the three allowed lengths.
  r.length = static_cast<int>(WholeField(j, "length", 20));
  if (r.length != 5 && r.length != 10 && r.length != 20) Damaged("length is not 5, 10 or 20");
  const std::string romaji = Text(j, "romaji");
  if (romaji == "standard") {
    r.romaji = RomajiMode::Standard;
  } else if (romaji == "free") {
    r.romaji = RomajiMode::Free;
  } else {
    Damaged("romaji is neither standard nor free");
  }
  r.correct = static_cast<std::int32_t>(WholeField(j, "correct", INT32_MAX));
  r.misses = static_cast<std::int32_t>(WholeField(j, "misses", INT32_MAX));
  r.typingMs = static_cast<std::uint32_t>(WholeField(j, "typing_ms", UINT32_MAX));
  r.speed = ShownNumber(j, "speed", std::numeric_limits<float>::max());
  r.accuracy = ShownNumber(j, "accuracy", 100);
  ReadKeys(Field(j, "keys"), r);
  ReadQuestions(Field(j, "questions"), r);
  return r;
}

// How deep the JSON text nests, strings skipped; a torn string counts as deep.
int Depth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      // A closer with no opener only lowers depth and never raises deepest.
      --depth;
    }
  }
  // A torn string gives the largest int, which is above kMaxDepth, so the line is refused.
  return inString ? std::numeric_limits<int>::max() : deepest;
}

// A reading without a record: it holds only the kind and why.
HistoryLineReading Result(HistoryLineReading::Kind kind, std::string why) {
  HistoryLineReading reading;
  reading.kind = kind;
  reading.why = std::move(why);
  return reading;
}

}  // namespace

// OrderedJson dumps keys in the order they are inserted, which fixes the field order and so the
// bytes the check covers.
std::string HistoryLineOf(const GameRecord& r) {
  OrderedJson j;
  j["version"] = kHistoryVersion;
  j["time"] = r.time;
  j["edition"] = r.edition;
  j["name"] = ToUtf8(r.name);
  j["length"] = r.length;
  j["romaji"] = RomajiWord(r.romaji);
  j["correct"] = r.correct;
  j["misses"] = r.misses;
  j["typing_ms"] = r.typingMs;
  j["speed"] = r.speed ? OrderedJson(*r.speed) : OrderedJson(nullptr);
  j["accuracy"] = r.accuracy ? OrderedJson(*r.accuracy) : OrderedJson(nullptr);
  OrderedJson keys = OrderedJson::object();
  // Walks r.instead alongside r.keys, so both must be ascending by key. Entries before the current
  // key are passed over, and those whose key equals it go into that key's instead object. An entry
  // whose key has no KeyFigures is not written.
  auto instead = r.instead.begin();
  for (const KeyFigures& k : r.keys) {
    OrderedJson typed = OrderedJson::object();
    while (instead != r.instead.end() && instead->key < k.key) ++instead;
    for (; instead != r.instead.end() && instead->key == k.key; ++instead) {
      typed[KeyText(instead->typed)] = instead->count;
    }
    keys[KeyText(k.key)] = OrderedJson{{"right", k.right},
                                       {"missed", k.missed},
                                       {"timed", k.timed},
                                       {"mean_ms", k.MeanMs()},
                                       {"instead", std::move(typed)}};
  }
  j["keys"] = std::move(keys);
  OrderedJson questions = OrderedJson::array();
  for (const QuestionFigures& q : r.questions) {
    questions.push_back(OrderedJson{{"number", q.number}, {"line", 3 * q.number + 1}, {"typing_ms", q.typingMs}});
  }
  j["questions"] = std::move(questions);

  // The dump is compact and writes non-ASCII as raw UTF-8. Bytes that are not valid UTF-8 in a
  // string are replaced instead of making the dump throw.
  std::string line = j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  line.pop_back();  // the closing brace, after which the check comes
  // The check covers exactly the bytes the reader later calls before: everything up to, but not
  // including, the comma of the check field.
  const std::string check = CheckText(line);
  line += kCheckOpen;
  line += check;
  line += "\"}\n";
  return line;
}

HistoryLineReading ReadHistoryLine(std::string_view line) {
  using Kind = HistoryLineReading::Kind;
  // A line of only whitespace, or an empty one, is Blank and is not told.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return Result(Kind::Blank, "");
  // Tested before the check, so no CRC or parse runs on an overlong line.
  if (line.size() > kMaxHistoryLine) return Result(Kind::Damaged, "longer than any record");
  // The line needs at least 21 bytes: the 20 of the check field and one before them. It must end
  // in the check's opening, eight bytes, then "}.
  if (line.size() < kCheckSize + 1 || line.substr(line.size() - kCheckSize, kCheckOpen.size()) != kCheckOpen ||
      !line.ends_with("\"}")) {
    return Result(Kind::Damaged, "torn: it does not end in its check");
  }
  // before is the line without its check field, the same bytes HistoryLineOf summed.
  const std::string_view before = line.substr(0, line.size() - kCheckSize);
  if (line.substr(line.size() - kCheckSize + kCheckOpen.size(), 8) != CheckText(before)) {
    return Result(Kind::Damaged, "its check does not match: it was torn or changed");
  }
  // Adding back the brace the writer removed gives a JSON object without the check field.
  std::string text(before);
  text += '}';
  // Counted on the raw text before parsing, so a deeply nested line is refused before the parser
  // descends into it.
  if (Depth(text) > kMaxDepth) return Result(Kind::Damaged, "nested deeper than a record");
  // With exceptions off, a syntax error gives a discarded value instead of a throw.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Result(Kind::Damaged, "not a JSON object");
  const auto version = j.find("version");
  if (version == j.end()) return Result(Kind::Damaged, "no version");
  // Any version other than this integer, 2 and 1.0 alike, is Unknown rather than Damaged, and why
  // shows it as it was written.
  if (!version->is_number_integer() || version->get<std::int64_t>() != kHistoryVersion) {
    return Result(Kind::Unknown, "version " + version->dump() + ", which this game does not know");
  }
  // Only the field readers' Damage is caught here.
  try {
    HistoryLineReading reading;
    reading.kind = Kind::Good;
    reading.record = ReadRecord(j);
    return reading;
  } catch (const Damage& d) {
    return Result(Kind::Damaged, d.why);
  }
}

}  // namespace tavrin

#include "romaji/matcher.h"

#include <algorithm>
#include <bit>

#include "romaji/spellings.h"

namespace tavrin {
namespace {

bool Has(std::uint64_t set, std::uint32_t i) { return (set >> i) & 1u; }

std::uint64_t All(std::uint32_t count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

bool IsKey(char32_t c) { return c >= 0x20 && c <= 0x7E; }

// A candidate spelling while the matcher is made.
struct Building {
  std::string keys;
  SpellingKind kind = SpellingKind::Plain;
  std::uint8_t tail = 0;      // where its last spelling starts (si|xya)
  std::uint64_t admits = 0;   // the next unit's candidates that may follow it
};

// Adds a spelling unless it is there already.
void Add(std::vector<Building>& out, std::string keys, SpellingKind kind, std::size_t tail) {
  for (const Building& b : out) {
    if (b.keys == keys) return;
  }
  out.push_back({std::move(keys), kind, static_cast<std::uint8_t>(tail), 0});
}

// Every spelling of one kana unit, before the ones that lead nowhere are
// dropped. `next` holds the next unit's spellings (empty for the last unit);
// `written` is the line's own spelling of the unit, if any.
std::optional<std::vector<Building>> SpellingsOfUnit(const std::u32string& kana, const std::string& written,
                                                     const std::vector<Building>& next) {
  std::vector<Building> out;
  auto add = [&out](std::string keys, SpellingKind kind, std::size_t tail) {
    Add(out, std::move(keys), kind, tail);
  };
  // A single n the line itself writes may be where the input method would
  // not take one (before a space, at the end).
  if (kana == U"ん") add("n", written == "n" ? SpellingKind::WrittenSingleN : SpellingKind::SingleN, 0);
  if (kana == U"っ") {
    // Doubling the consonant the next unit may start with, in its order.
    for (const Building& b : next) {
      if (IsDoublingLetter(b.keys[0])) add(std::string(1, b.keys[0]), SpellingKind::Doubling, 0);
    }
  }
  if (const KanaSpellings* row = SpellingsOf(kana)) {
    for (std::string_view keys : row->keys) {
      if (!keys.empty()) add(std::string(keys), SpellingKind::Plain, 0);
    }
    // A pair may also be typed as its two kana, one after the other.
    if (kana.size() == 2) {
      const KanaSpellings* first = SpellingsOf(kana.substr(0, 1));
      const KanaSpellings* second = SpellingsOf(kana.substr(1, 1));
      if (first && second) {
        for (std::string_view a : first->keys) {
          for (std::string_view b : second->keys) {
            if (a.empty() || b.empty() || !MayFollow(a, SpellingKind::Plain, b)) continue;
            add(std::string(a) + std::string(b), SpellingKind::Plain, a.size());
          }
        }
      }
    }
  } else if (kana.size() == 1 && IsKey(kana[0])) {
    // A character typed as it is; not one the input method makes kana of on
    // its own (a, n, -), which would read back as that kana.
    std::string key(1, static_cast<char>(kana[0]));
    if (key == "n" || LongestSpellingAt(key)) return std::nullopt;
    add(std::move(key), SpellingKind::Plain, 0);
  } else {
    return std::nullopt;
  }
  return out;
}

// Every spelling of a run of kana units typed one after the other (ん and the
// kana after it), joined where the input method reads them apart.
std::optional<std::vector<Building>> SpellingsOfRun(std::u32string_view kana, const std::vector<Building>& next) {
  const std::vector<RomajiUnit> parts = KanaUnits(kana);
  auto after = SpellingsOfUnit(parts.back().kana, "", next);
  for (std::size_t k = parts.size() - 1; after && k-- > 0;) {
    const auto first = SpellingsOfUnit(parts[k].kana, "", *after);
    if (!first) return std::nullopt;
    std::vector<Building> joined;
    for (const Building& b : *first) {
      for (const Building& c : *after) {
        if (!MayFollow(std::string_view(b.keys).substr(b.tail), b.kind, c.keys)) continue;
        Add(joined, b.keys + c.keys, c.kind, b.keys.size() + c.tail);
      }
    }
    after = std::move(joined);
  }
  return after;
}

// Every spelling of a unit of a reading: of its kana, and of its other kana
// where it reads two ways, so that the keys decide which was meant.
std::optional<std::vector<Building>> CandidatesOf(const RomajiUnit& unit, const std::vector<Building>& next) {
  if (unit.otherKana.empty()) return SpellingsOfUnit(unit.kana, unit.spelling, next);
  auto spellings = SpellingsOfRun(unit.kana, next);
  const auto other = SpellingsOfRun(unit.otherKana, next);
  if (!spellings || !other) return std::nullopt;
  for (const Building& b : *other) Add(*spellings, b.keys, b.kind, b.tail);
  return spellings;
}

}  // namespace

std::optional<RomajiMatcher> RomajiMatcher::ForLine(std::u32string_view line) {
  RomajiReading reading = ReadRomajiLine(line);
  if (!reading.ok()) return std::nullopt;
  return ForUnits(reading.units);
}

std::optional<RomajiMatcher> RomajiMatcher::ForUnits(const std::vector<RomajiUnit>& units) {
  const std::size_t n = units.size();
  if (n == 0) return std::nullopt;

  // From the end, so that every spelling knows which of the next unit's may
  // follow it, and a spelling that no spelling may follow is dropped.
  std::vector<std::vector<Building>> per(n);
  for (std::size_t j = n; j-- > 0;) {
    static const std::vector<Building> kNone;
    const std::vector<Building>& next = j + 1 < n ? per[j + 1] : kNone;
    auto spellings = CandidatesOf(units[j], next);
    if (!spellings) return std::nullopt;
    std::vector<Building>& kept = per[j];
    for (Building& b : *spellings) {
      const std::string_view tail = std::string_view(b.keys).substr(b.tail);
      if (j + 1 == n) {
        if (!MayFollow(tail, b.kind, "")) continue;
      } else {
        for (std::size_t k = 0; k < next.size(); ++k) {
          if (MayFollow(tail, b.kind, next[k].keys)) b.admits |= std::uint64_t{1} << k;
        }
        if (b.admits == 0) continue;
      }
      kept.push_back(std::move(b));
    }
    if (kept.empty() || kept.size() > kMaxCandidates) return std::nullopt;
  }

  RomajiMatcher m;
  std::size_t longest = 0;
  for (std::size_t j = 0; j < n; ++j) {
    Unit u;
    u.first = static_cast<std::uint32_t>(m.candidates_.size());
    u.count = static_cast<std::uint32_t>(per[j].size());
    std::size_t widest = 0;
    for (Building& b : per[j]) {
      widest = std::max(widest, b.keys.size());
      m.candidates_.push_back({std::move(b.keys), b.admits});
    }
    longest += widest;
    m.units_.push_back(u);
  }

  // The spellings shown before the first key: the line's own where given,
  // else the best that joins the one before.
  auto indexOf = [&m](const Unit& u, const std::string& keys) -> std::optional<std::uint32_t> {
    for (std::uint32_t i = 0; i < u.count; ++i) {
      if (m.At(u, i).keys == keys) return i;
    }
    return std::nullopt;
  };
  for (std::size_t j = 0; j < n; ++j) {
    Unit& u = m.units_[j];
    const std::uint64_t allowed =
        j == 0 ? All(u.count) : m.At(m.units_[j - 1], m.units_[j - 1].chosen).admits;
    if (!units[j].spelling.empty()) {
      auto i = indexOf(u, units[j].spelling);
      if (!i || !Has(allowed, *i)) return std::nullopt;
      u.chosen = *i;
      continue;
    }
    const Unit* next = j + 1 < n ? &m.units_[j + 1] : nullptr;
    std::optional<std::uint32_t> target;
    if (next) target = units[j + 1].spelling.empty() ? 0 : indexOf(*next, units[j + 1].spelling).value_or(0);
    u.chosen = m.Best(u, allowed, target, next);
  }

  m.longestShown_ = longest;
  m.typed_.reserve(longest);
  m.rest_.reserve(longest);
  m.live_ = All(m.units_[0].count);
  m.Reshow();
  return m;
}

std::uint32_t RomajiMatcher::Best(const Unit& u, std::uint64_t allowed,
                                  std::optional<std::uint32_t> target, const Unit* next) const {
  std::optional<std::uint32_t> first;
  for (std::uint64_t set = allowed & All(u.count); set != 0; set &= set - 1) {
    const auto i = static_cast<std::uint32_t>(std::countr_zero(set));
    if (!next || !target || Has(At(u, i).admits, *target)) return i;
    if (!first) first = i;
  }
  return first.value_or(0);
}

void RomajiMatcher::Reshow() {
  rest_.clear();
  auto append = [this](std::string_view keys) {
    for (char c : keys) rest_.push_back(static_cast<char32_t>(c));
  };
  const std::size_t n = units_.size();
  const Unit& u = units_[current_];
  const Unit* next = current_ + 1 < n ? &units_[current_ + 1] : nullptr;
  const std::uint32_t shown =
      Has(live_, u.chosen) ? u.chosen : Best(u, live_, next ? std::optional(next->chosen) : std::nullopt, next);
  append(std::string_view(At(u, shown).keys).substr(typedInUnit_));

  // Later units keep their spellings unless the one before rules them out.
  std::uint64_t admits = At(u, shown).admits;
  for (std::size_t j = current_ + 1; j < n; ++j) {
    const Unit& v = units_[j];
    const Unit* after = j + 1 < n ? &units_[j + 1] : nullptr;
    const std::uint32_t s =
        Has(admits, v.chosen) ? v.chosen : Best(v, admits, after ? std::optional(after->chosen) : std::nullopt, after);
    append(At(v, s).keys);
    admits = At(v, s).admits;
  }
}

bool RomajiMatcher::Finished() const {
  if (current_ + 1 != units_.size()) return false;
  const Unit& u = units_[current_];
  for (std::uint64_t set = live_; set != 0; set &= set - 1) {
    if (At(u, static_cast<std::uint32_t>(std::countr_zero(set))).keys.size() == typedInUnit_) return true;
  }
  return false;
}

bool RomajiMatcher::Type(char32_t key) {
  if (Finished() || !IsKey(key)) return false;
  const char k = static_cast<char>(key);
  const Unit& u = units_[current_];

  // The key goes on with a spelling of this unit...
  std::uint64_t extended = 0;
  std::optional<std::uint32_t> whole;
  for (std::uint64_t set = live_; set != 0; set &= set - 1) {
    const auto i = static_cast<std::uint32_t>(std::countr_zero(set));
    const std::string& keys = At(u, i).keys;
    if (typedInUnit_ < keys.size() && keys[typedInUnit_] == k) extended |= std::uint64_t{1} << i;
    if (keys.size() == typedInUnit_) whole = i;
  }
  if (extended != 0) {
    live_ = extended;
    ++typedInUnit_;
  } else {
    // ...or starts the next unit, after a spelling of this one typed whole
    // that lets it follow.
    if (!whole || current_ + 1 == units_.size()) return false;
    const Unit& next = units_[current_ + 1];
    std::uint64_t starts = 0;
    for (std::uint32_t i = 0; i < next.count; ++i) {
      if (At(next, i).keys[0] == k) starts |= std::uint64_t{1} << i;
    }
    const std::uint64_t open = At(u, *whole).admits & starts;
    if (open == 0) return false;
    ++current_;
    typedInUnit_ = 1;
    live_ = open;
  }
  typed_.push_back(key);
  Reshow();
  return true;
}

}  // namespace tavrin

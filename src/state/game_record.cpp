/*
 * Finds or makes entries in a record's sorted key lists: a binary search finds the first entry not
 * below the wanted key, and a zeroed entry is inserted there when absent, so lists stay ascending
 * without duplicates.
 */
#include "state/game_record.h"

#include <algorithm>

namespace tavrin {

KeyFigures& FiguresOf(std::vector<KeyFigures>& keys, char32_t key) {
  auto at = std::lower_bound(keys.begin(), keys.end(), key,
                             [](const KeyFigures& k, char32_t c) { return k.key < c; });
  if (at == keys.end() || at->key != key) at = keys.insert(at, KeyFigures{.key = key});
  return *at;
}

void AddInstead(std::vector<KeyInstead>& instead, char32_t key, char32_t typed, std::uint32_t count) {
  auto at = std::lower_bound(instead.begin(), instead.end(), std::pair{key, typed},
                             [](const KeyInstead& k, std::pair<char32_t, char32_t> c) {
                               // Key first, then typed, as the list is ordered.
                               return std::pair{k.key, k.typed} < c;
                             });
  if (at == instead.end() || at->key != key || at->typed != typed) {
    at = instead.insert(at, KeyInstead{.key = key, .typed = typed});
  }
  at->count += count;
}

}  // namespace tavrin

#!/usr/bin/env bash
# Writes the committed seed corpora under fuzz/corpus/. Run it again only to
# change the seeds; the fuzzers themselves never write there.
set -euo pipefail
cd "$(dirname "$0")"

corpus=corpus
rm -rf "$corpus"
mkdir -p "$corpus/question_bank" "$corpus/ranking" "$corpus/keys" "$corpus/painter" "$corpus/romaji" "$corpus/history"

# UTF-8 lines (one argument each) as CP932 text with CR LF after each line.
cp932_lines() {
  local line
  for line in "$@"; do printf '%s\r\n' "$line"; done | iconv -f UTF-8 -t CP932
}

# ---- Question bank -----------------------------------------------------------
qb=$corpus/question_bank
cp ../data/mondai.txt "$qb/shipped_bank"
cp932_lines "12345" "題名の八文字です" "" "ジャンル" "問題の文" "romaji" >"$qb/worked_example"
cp932_lines "12345" "題名の八文字です" "" "ジャンル" "問題の文" >"$qb/no_final_line_break"
printf 'romaji' >>"$qb/no_final_line_break"
printf 'header\ntitle\n\ngenre\nquestion\nromaji\n' >"$qb/lf_line_ends"
printf 'header\rtitle\r\rgenre\rquestion\rromaji\r' >"$qb/cr_line_ends_with_an_empty_line"
cp932_lines "x" "title" "" "g" "q" "r" >"$qb/one_character_first_line"
cp932_lines "header" "$(printf 'T%.0s' $(seq 253))" "" "g" "q" "r" >"$qb/title_of_253"
cp932_lines "＼～①ｶﾀｶﾅ" "円記号\\とチルダ~" "" "記号" "①②③" "~\\" >"$qb/backslash_tilde_circled"
{
  cp932_lines "header" "千の手前" ""
  for ((i = 1; i <= 998; i++)); do printf 'g\r\nq\r\nr\r\n'; done
} >"$qb/999_records"
cp932_lines "header" "title" "" "g" "q" "r" | iconv -f CP932 -t UTF-16 >"$qb/utf16"

# ---- Ranking file ------------------------------------------------------------
rk=$corpus/ranking
ranking() {  # 40 cells, as UTF-8 arguments; missing ones are empty
  local cells=("$@") i
  {
    printf 'B\r\n'
    for ((i = 0; i < 40; i++)); do printf '%s,\r\n' "${cells[i]:-}"; done
  } | iconv -f UTF-8 -t CP932
}
ranking >"$rk/empty"
ranking "たろう" "98.70" "はなこ" "120.0" "yuki" "12abc" "ゆき" " 1 2.5" \
  "二位" "1E+20" "全角，読点" ".5" "" "-5" "ｶﾅ" "1e-310" >"$rk/filled"
{ ranking "たろう" "300"; printf 'extra line\r\n'; } >"$rk/lines_after_the_last_cell"
ranking | head -c -2 >"$rk/no_final_line_break"
ranking | tr -d '\r' >"$rk/lf_line_ends"
{ printf 'B\r\n'; for ((i = 0; i < 39; i++)); do printf ',\r\n'; done; } >"$rk/39_commas"

# ---- Key scripts ---------------------------------------------------------------
# Operation numbers of fuzz_keys.cpp.
DownEnter=0 DownEscape=1 DownUp=2 DownDown=3 DownOther=4 CharEnter=5 CharBackspace=6
CharEscape=7 CharAscii=8 CharKana=9 CharOdd=10 CharExpected=11 RestOfLine=12 EnterKey=13
EscapeKey=14 Frames=15 ManyFrames=16 Advance=17 ClockJump=18 Close=19

bytes() { local b; for b in "$@"; do printf "\\x$(printf '%02x' "$b")"; done; }
ascii() { printf '%d' "'$1"; }

name() {  # types a name and confirms it after the 20 ms wait
  local c
  for c in $(echo "$1" | fold -w1); do bytes $CharAscii "$(ascii "$c")"; done
  bytes $Frames 1 $EnterKey $Frames 0
}
intro() { bytes $ManyFrames 24; }        # 100 frames: past the game intro
question() { bytes $ManyFrames 32 $RestOfLine $Frames 0; }  # phases, then the line
questions() { local i; for ((i = 0; i < $1; i++)); do question; done; }

ks=$corpus/keys
{ bytes $EnterKey $Frames 0; name p; intro; questions 5; bytes $ManyFrames 4 $EnterKey $Frames 0 $EscapeKey $Frames 0; } >"$ks/practice_game"
{
  bytes $DownDown $Frames 0 $EnterKey $Frames 0; name taro; intro; questions 10
  bytes $Frames 3 $EnterKey $Frames 0 $DownDown $Frames 0 $DownUp $Frames 0 $EscapeKey $Frames 0 $Close $Frames 0
} >"$ks/ten_question_game"
{
  # − (U+2212) in the name, stored by code page 932 as the bytes of －.
  bytes $DownDown $Frames 0 $EnterKey $Frames 0 $CharOdd 15; name taro; intro; questions 10
  bytes $Frames 3 $EnterKey $Frames 0 $EscapeKey $Frames 0 $EscapeKey $Frames 0
} >"$ks/look_alike_in_a_saved_name"
{
  bytes $DownUp $DownUp $Frames 0 $EnterKey $Frames 0; name yuki; intro
  for ((q = 0; q < 20; q++)); do
    bytes $ManyFrames 32 $CharAscii "$(ascii q)" $Frames 0 $CharExpected $CharExpected $Frames 0 $RestOfLine $Frames 0
  done
  bytes $Frames 3 $EnterKey $Frames 0 $DownUp $Frames 0 $EscapeKey $Frames 0
} >"$ks/twenty_question_game_with_misses"
{
  bytes $DownUp $Frames 0 $DownUp $Frames 0 $DownDown $DownDown $DownDown $DownDown $DownDown $Frames 0
  bytes $DownUp $DownUp $Frames 0 $EnterKey $Frames 0 $DownDown $Frames 2 $DownUp $Frames 7 $EscapeKey $Frames 0
  bytes $DownDown $Frames 0 $EnterKey $Frames 0
  for b in 0 1 2 3 4 5 6 7 8 9 10 11 12 13; do bytes $CharOdd $b; done
  bytes $Frames 0 $CharBackspace $CharBackspace $CharKana 10 $CharKana 41 $Frames 0
  bytes $Advance 200 $EnterKey $Frames 0 $EscapeKey $Frames 0 $DownOther 65 $DownOther 8 $Frames 0 $Close $Frames 0
} >"$ks/menu_rankings_and_odd_names"
{
  bytes $ClockJump 1 $Frames 0 $DownDown $Frames 0 $EnterKey $Frames 0; name wrap; intro; questions 10
  bytes $EnterKey $Frames 0 $EscapeKey $Frames 0 $EscapeKey $Frames 0
} >"$ks/game_across_the_clock_wrap"
{
  bytes $EnterKey $Frames 0; name jump; intro
  bytes $ManyFrames 32 $CharExpected $Frames 0 $ClockJump 4 $Frames 0 $ClockJump 2 $Frames 0
  bytes $ClockJump 67 $Frames 5 $Advance 255 $Frames 0 $RestOfLine $Frames 0
  bytes $ClockJump 3 $Frames 0 $ManyFrames 255 $Advance 250 $Frames 7 $RestOfLine $Frames 0
  bytes $EscapeKey $Frames 0 $EscapeKey $Frames 0
} >"$ks/clock_jumps_while_typing"
{
  bytes $EnterKey $Frames 0; name kana; intro
  for ((q = 0; q < 5; q++)); do
    bytes $ManyFrames 32 $CharKana 10 $CharKana 41 $CharEnter $CharBackspace $CharEscape $RestOfLine $Frames 0
  done
  bytes $EnterKey $Frames 0 $EscapeKey $Frames 0
} >"$ks/kana_and_control_characters_while_typing"

# ---- Painter -------------------------------------------------------------------
# Frames of fuzz_painter.cpp: a flags byte (low three bits 0: no clear; bits
# 3-5 all set: read back mid-frame; top two bits: edits - 1), then per edit a
# byte (top bits: insert, erase, replace, nudge; the rest: where), the kind
# (text, line, box, ring), four coordinates of two bytes (high bit: far off),
# two colours and a glyph count.
pa=$corpus/painter
byte() { printf "\\x$(printf %02x "$1")"; }
edit() {  # edit WHAT KIND A B C D, with coordinates near the screen
  local v
  byte "$1"
  byte "$2"
  for v in "$3" "$4" "$5" "$6"; do
    v=$((v + 16384))
    byte $((v >> 8))
    byte $((v & 255))
  done
  printf '\xff\x80\x20\x10\x40\xc0\x05'
}
{
  byte 1; edit 0 0 100 200 0 0
  byte 1; edit 0 1 0 0 639 479
  byte 1; edit 96 0 0 0 0 0
} >"$pa/text_then_line_then_nudge"
{
  byte 193; edit 0 2 0 0 640 480; edit 0 3 320 240 50 0; edit 0 0 -20 -5 3 0; edit 0 1 -700 10 700 470
  byte 0; edit 64 0 0 0 0 0
  byte 57; edit 32 3 10 470 20 0
} >"$pa/box_ring_text_line_no_clear_read_back"

# ---- Free romaji ---------------------------------------------------------------
# fuzz_romaji.cpp: 0, the number of units less one, a byte per unit (its place
# among the kana of the spellings table; _ is the space after them), then the
# keys (0xC0: the next key of the shown rest); 2 and the same for a line
# written by hand from those units; or 1 and a romaji line.
ro=$corpus/romaji
mapfile -t table_kana < <(grep -o '{U"[^"]*"' ../src/romaji/spellings.cpp | sed 's/^{U"//; s/"$//')
reading() {  # [mode=2] reading KEYS KANA...
  local keys=$1 k i
  shift
  byte "${mode:-0}"
  byte $(($# - 1))
  for k in "$@"; do
    if [[ $k == _ ]]; then byte "${#table_kana[@]}"; continue; fi
    for i in "${!table_kana[@]}"; do [[ ${table_kana[i]} == "$k" ]] && break; done
    [[ ${table_kana[i]} == "$k" ]] || { echo "make_seeds.sh: $k is not in the table" >&2; exit 1; }
    byte "$i"
  done
  printf '%s' "$keys"
}
rest() { local i; for ((i = 0; i < $1; i++)); do byte 192; done; }
reading kanji か ん じ >"$ro/kanji_single_n"
reading kaxnji か ん じ >"$ro/kanji_xn"
{ reading konni こ ん に ち は; rest 12; } >"$ro/konnichiha_single_n_misses"
{ reading na ん あ; rest 4; } >"$ro/n_before_a_vowel"
reading nwu ん う >"$ro/nwu"
reading paniltuqkku ぱ に っ く >"$ro/panic_mixed_spellings"
reading paniqqu ぱ に っ く >"$ro/panic_qq"
reading xxalx っ ぁ >"$ro/doubled_x_and_l"
{ reading wwwa っ っ わ; rest 8; } >"$ro/www"
{ reading si し ゃ; rest 3; } >"$ro/split_sha"
{ reading shilya し ゃ; } >"$ro/shilya"
{ reading mat ま っ ち ゃ; rest 4; } >"$ro/doubled_t_for_cha"
line() { byte 1; printf '%s' "$1"; }
line kanji >"$ro/line_kanji"
line konnichiha >"$ro/line_konnichiha"
line hon >"$ro/line_hon"
line "macchano aisu" >"$ro/line_macchano_aisu"
line "jr yamanotesenn" >"$ro/line_letters"
line "ra-menn, [a]." >"$ro/line_signs"
line "shixya kilyo t'i" >"$ro/line_split_pairs"
line sky >"$ro/line_sky"
# Lines written by hand: ん a single n before the n and y rows and at the end.
line kanni >"$ro/line_kanni"
line honya >"$ro/line_honya"
line nihon >"$ro/line_nihon"
line "hon desu" >"$ro/line_hon_desu"
# nn before い and ぇ that an n would not make one kana of the n row with.
line nnyixyes >"$ro/line_nn_before_a_split_pair"
mode=2 reading konnnichiha こ ん に ち は >"$ro/hand_konnichiha_typed_nnn"
{ mode=2 reading konnitix こ ん に ち は; rest 12; } >"$ro/hand_konnichiha_ti_then_a_miss"
mode=2 reading "kon'nichiha" こ ん に ち は >"$ro/hand_konnichiha_typed_n_apostrophe"
mode=2 reading fujisannninoboru ふ じ さ ん に の ぼ る >"$ro/hand_fujisan_typed_nnn"
mode=2 reading honnya ほ ん や >"$ro/hand_honya_typed_nn"
mode=2 reading "hon'ya" ほ ん や >"$ro/hand_honya_typed_n_apostrophe"
{ mode=2 reading honnn ほ ん や; rest 4; } >"$ro/hand_honya_no_third_n"
mode=2 reading nihonn に ほ ん >"$ro/hand_nihon_typed_nn"
mode=2 reading "honn desu" ほ ん _ で す >"$ro/hand_hon_desu_typed_nn"

# ---- History -------------------------------------------------------------------
# fuzz_history.cpp: an even first byte, how many records the tail wants, then
# the bytes of a history file; or an odd first byte and the bytes a record and
# its damage are made from.
hi=$corpus/history
# A line of the history: the record's JSON without its last brace, then the
# CRC-32 of that (from gzip's trailer, the same CRC) as its check.
history_line() {
  local body=$1 crc
  crc=$(printf '%s' "$body" | gzip -c | tail -c 8 | head -c 4 | od -An -tu4 | tr -d ' ')
  printf '%s,"check":"%08x"}' "$body" "$crc"
}
questions='{"number":1,"line":4,"typing_ms":1000}'
questions="[$questions,$questions,$questions,$questions,$questions]"
good=$(history_line '{"version":1,"time":"2025-03-01T21:04:05+09:00","edition":"Tavrin","name":"たろう","length":5,"romaji":"standard","correct":2,"misses":1,"typing_ms":5000,"speed":12.5,"accuracy":66.67,"keys":{"h":{"right":2,"missed":1,"timed":1,"mean_ms":250,"instead":{"q":1}}},"questions":'"$questions")
free=$(history_line '{"version":1,"time":"2025-03-02T09:30:59-05:30","edition":"Oskel","name":"a,\"b","length":5,"romaji":"free","correct":0,"misses":0,"typing_ms":5000,"speed":null,"accuracy":null,"keys":{},"questions":'"$questions")
version2=$(history_line '{"version":2,"time":"2025-03-01T21:04:05+09:00"')
{ byte 0; byte 3; printf '%s\n%s\n' "$good" "$free"; } >"$hi/two_good_records"
{ byte 0; byte 5; printf '%s\n%s' "$good" "${good:0:60}"; } >"$hi/good_then_torn"
{ byte 0; byte 5; printf '%s%s\n' "${good:0:60}" "$good"; } >"$hi/torn_then_good_on_one_line"
{ byte 0; byte 1; printf '%s\n\n{}\nnot json\n%s\n' "$version2" "$free"; } >"$hi/unknown_blank_and_damaged"
{ byte 1; for ((i = 0; i < 120; i++)); do byte $(((i * 37 + 11) % 256)); done; } >"$hi/made_record_damaged"
{ byte 1; for ((i = 0; i < 40; i++)); do byte 255; done; } >"$hi/made_record_of_the_largest_figures"

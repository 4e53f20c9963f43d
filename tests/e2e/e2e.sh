#!/usr/bin/env bash
# Black-box runs of the real binary: e2e.sh BINARY CASE. Each case prints what it expected
# and what it got when it fails.
set -uo pipefail
bin="$1"
case_name="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL [$case_name]: $*"; exit 1; }
run() { "$bin" "$@" >out.txt 2>err.txt; echo $?; }

case "$case_name" in
usage)
  [ "$(run --version)" = 0 ] || fail "--version should exit 0"
  grep -q '^tilehaven [0-9]' out.txt || fail "--version printed: $(cat out.txt)"
  [ "$(run --help)" = 0 ] || fail "--help should exit 0"
  grep -q -- '--headless' out.txt && grep -q 'DEFAULT_ENCRYPT_KEY' out.txt || fail "--help lacks options or settings"
  [ "$(run --no-such-option)" = 2 ] || fail "a bad option should exit 2"
  [ "$(run --set NOPE=1 --headless --frames 1)" = 2 ] || fail "an unknown setting should exit 2"
  grep -q "known NAME" err.txt || fail "unknown setting message: $(cat err.txt)"
  [ "$(run --headless)" = 2 ] || fail "--headless alone should say it needs --frames or --script"
  ;;
no-display)
  code="$(run --data-dir data)"
  [ "$code" = 2 ] || fail "expected exit 2 without a display, got $code"
  grep -q "no display: run with --headless or set DISPLAY" err.txt || fail "message was: $(cat err.txt)"
  ;;
screenshot)
  [ "$(run --headless --frames 120 --data-dir data --screenshot shot.png --dump dump.json)" = 0 ] ||
    fail "headless run failed: $(cat err.txt)"
  head -c 8 shot.png | od -An -tx1 | grep -q '89 50 4e 47' || fail "shot.png is not a PNG"
  [ "$(stat -c %s shot.png)" -gt 20000 ] || fail "the screenshot is suspiciously small"
  grep -q '"scene": "LogoScene"' dump.json || fail "after 120 frames the logo should show: $(head -c 300 dump.json)"
  [ -f data/prefs.sqlite3 ] || fail "the first run should create the save"
  ;;
determinism)
  cat > play.txt <<'SCRIPT'
wait 30
swipe left
wait 12
swipe up
wait 12
key right
key down
wait 12
swipe down
wait 12
SCRIPT
  for i in 1 2; do
    [ "$(run --headless --play --seed 42 --script play.txt --data-dir "d$i" --trace "t$i.jsonl" --dump "dump$i.json")" = 0 ] ||
      fail "scripted run $i failed: $(cat err.txt)"
  done
  grep -q '"event":"move"' t1.jsonl || fail "the script made no move"
  cmp -s t1.jsonl t2.jsonl || fail "two runs with one seed and script gave different traces"
  grep -q '"scene": "PlayScene"' dump1.json || fail "--play should start on the board"
  ;;
script-errors)
  printf 'wait 2\nfly away\n' > bad.txt
  [ "$(run --headless --script bad.txt --data-dir data)" = 2 ] || fail "a bad script should exit 2"
  grep -q "bad.txt:2: unknown command 'fly'" err.txt || fail "message was: $(cat err.txt)"
  printf 'wait 5\npress NO_SUCH_BUTTON\n' > missing.txt
  [ "$(run --headless --script missing.txt --data-dir data)" = 3 ] || fail "a missing button should exit 3"
  grep -q "missing.txt:2: no shown button named 'NO_SUCH_BUTTON'" err.txt || fail "message was: $(cat err.txt)"
  ;;
board-input)
  # The same arrow three times in one frame: the repeats that change no cell are no moves.
  printf 'wait 90\nkey left\nkey left\nkey left\nwait 10\n' > keys.txt
  [ "$(run --headless --play --seed 5 --script keys.txt --data-dir d1 --trace keys.jsonl)" = 0 ] ||
    fail "scripted run failed: $(cat err.txt)"
  moves="$(grep -c '"event":"move"' keys.jsonl)"
  [ "$moves" -ge 1 ] || fail "the first left should move"
  [ "$(grep -c '"clip":"BLOCK_MOVE"' keys.jsonl)" = "$moves" ] || fail "one move sound per move"
  [ "$(grep -c '"event":"tile"' keys.jsonl)" = "$((moves + 2))" ] || fail "one new tile per move"
  unchanged="$(grep '"event":"move"' keys.jsonl | sed 's/.*"after":\(\[\[[^"]*\]\]\),"before":\(\[\[[^"]*\]\]\).*/\1 \2/' |
    awk '$1 == $2' | wc -l)"
  [ "$unchanged" = 0 ] || fail "$unchanged traced moves changed nothing"
  # A swipe begun as the back key asks to quit never moves the board under the dialog.
  printf 'wait 90\nkey escape\nswipe left\nanswer no\nwait 5\n' > back.txt
  [ "$(run --headless --play --seed 5 --script back.txt --data-dir d2 --trace back.jsonl --dump dump.json)" = 0 ] ||
    fail "scripted run failed: $(cat err.txt)"
  grep -q '"event":"dialog"' back.jsonl || fail "the back key should ask to quit"
  ! grep -q '"event":"move"' back.jsonl || fail "the swipe moved the board under the dialog"
  grep -q '"dialog": null' dump.json || fail "the dialog should be answered: $(grep -A3 '"dialog"' dump.json)"
  ;;
broken-save)
  mkdir data
  head -c 4096 /dev/urandom > data/prefs.sqlite3
  cp data/prefs.sqlite3 original
  [ "$(run --headless --frames 60 --data-dir data --dump dump.json)" = 0 ] || fail "a broken save must not stop the game: $(cat err.txt)"
  cmp -s data/prefs.sqlite3 original || fail "the broken save file was changed"
  grep -q '"persistent": false' dump.json || fail "the dump should say saving is off"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS [$case_name]"

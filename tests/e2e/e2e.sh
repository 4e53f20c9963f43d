#!/usr/bin/env bash
# Black-box runs of the real binary: e2e.sh BINARY CASE. Each case prints what it expected
# and what it got when it fails.
set -uo pipefail
bin="$1"
case_name="$2"
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
assets="$source_root/assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY
# No case may reach the real content server: this address is refused at once.
export TILEHAVEN_SERVER_ADDRESS=http://127.0.0.1:9/

fail() { echo "FAIL [$case_name]: $*"; exit 1; }
run() { "$bin" "$@" >out.txt 2>err.txt; echo $?; }

# A script that plays one game a board: each board is one move from the end (its first row
# given, the other three fixed), every third game over brings an interstitial to close.
games() {
  printf 'wait 120\n'
  n=0
  for row in "$@"; do
    [ "$n" = 0 ] || printf 'press RESTART\nwait 60\n'
    printf 'board %s  32 64 128 256  512 1024 2048 4096  8 32 4 64\nswipe left\nwait 90\n' "$row"
    n=$((n + 1))
    [ $((n % 3)) = 0 ] && printf 'press AD_CLOSE\nwait 60\n'
  done
}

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
  code="$(env -u XDG_RUNTIME_DIR "$bin" --data-dir data >out.txt 2>err.txt; echo $?)"
  [ "$code" = 2 ] || fail "expected exit 2 without a display, got $code"
  grep -q "no display: run with --headless or set DISPLAY" err.txt || fail "message was: $(cat err.txt)"
  [ "$(wc -l < err.txt)" = 1 ] || fail "only the game's own line should be printed, got: $(cat err.txt)"
  ;;
bad-values)
  # Each refused with exit 2 in one line naming the setting, from --set and from the environment.
  for pair in SOUND=banana ANALYTICS=maybe LANGUAGE=xx 'SERVER_ADDRESS=javascript:alert(1)' START_SCENE=Bogus \
              ASSET_DIR=/nonexistent LOG_LEVEL=loud CLOCK_OFFSET_SECONDS=0x10 DEFAULT_ENCRYPT_KEY=short \
              REDUCED_MOTION=maybe; do
    name="${pair%%=*}"
    [ "$(run --headless --frames 1 --data-dir data --set "$pair")" = 2 ] || fail "--set $pair should exit 2"
    grep -q "$name takes " err.txt || fail "--set $pair said: $(cat err.txt)"
    [ "$(wc -l < err.txt)" = 1 ] || fail "--set $pair printed more than one line: $(cat err.txt)"
    code="$(env "TILEHAVEN_$pair" "$bin" --headless --frames 1 --data-dir data >out.txt 2>err.txt; echo $?)"
    [ "$code" = 2 ] || fail "TILEHAVEN_$pair should exit 2, got $code"
    grep -q "TILEHAVEN_$name: $name takes " err.txt || fail "TILEHAVEN_$pair said: $(cat err.txt)"
  done
  grep -q short err.txt && fail "the key's value was printed: $(cat err.txt)"
  for frames in 0 abc -3 2147483648 99999999999999999999 1e3; do
    [ "$(run --headless --frames "$frames")" = 2 ] || fail "--frames $frames should exit 2"
    grep -q "^tilehaven: --frames: wants a whole number from 1 to 2147483647, got '$frames'" err.txt ||
      fail "--frames $frames said: $(cat err.txt)"
    [ "$(wc -l < err.txt)" = 1 ] || fail "--frames $frames printed more than one line: $(cat err.txt)"
  done
  for seed in -1 18446744073709551616 0x10; do
    [ "$(run --headless --frames 1 --seed "$seed")" = 2 ] || fail "--seed $seed should be refused, not wrapped"
    grep -q "from 0 to 18446744073709551615" err.txt || fail "--seed $seed said: $(cat err.txt)"
  done
  [ ! -e data ] || fail "a refused run should not have touched the data folder"
  ;;
quoted-cap)
  # A huge bad value reaches stderr as a short, printable quote.
  { printf 'wait 1\n'; head -c 4000 /dev/zero | tr '\0' 'x'; printf '\033[2J\n'; } > huge.txt
  [ "$(run --headless --script huge.txt --data-dir data)" = 2 ] || fail "a bad script should exit 2"
  [ "$(stat -c %s err.txt)" -lt 400 ] || fail "stderr got $(stat -c %s err.txt) bytes"
  grep -q "huge.txt:2: unknown command 'xxxxxxxx" err.txt || fail "message was: $(head -c 300 err.txt)"
  # Past the script's limits the text is not even parsed, let alone quoted.
  { printf 'wait 1\n'; head -c 10000000 /dev/zero | tr '\0' 'x'; printf '\033[2J\n'; } > huger.txt
  [ "$(run --headless --script huger.txt --data-dir data)" = 2 ] || fail "a 10 MB script should exit 2"
  [ "$(stat -c %s err.txt)" -lt 400 ] || fail "stderr got $(stat -c %s err.txt) bytes for a 10 MB script"
  grep -q "^tilehaven: huger.txt: a script holds at most 4 MiB" err.txt || fail "message was: $(head -c 300 err.txt)"
  printf 'tap 1 nan\nwait 2147483647\n' > nan.txt
  [ "$(run --headless --script nan.txt --data-dir data)" = 2 ] || fail "tap 1 nan should be refused"
  grep -q "nan.txt:1: tap wants X from 0 to 640 and Y from 0 to 1136.*got 'nan'" err.txt || fail "message was: $(cat err.txt)"
  value="$(head -c 100000 /dev/zero | tr '\0' 'y')"
  [ "$(run --headless --frames 1 --set "SOUND=$value")" = 2 ] || fail "a huge value should exit 2"
  [ "$(stat -c %s err.txt)" -lt 400 ] || fail "stderr got $(stat -c %s err.txt) bytes for a huge --set"
  ;;
quiet)
  printf 'wait 90\nswipe left\nwait 10\n' > swipe.txt
  [ "$(run --headless --play --script swipe.txt --data-dir data)" = 0 ] || fail "run failed: $(cat err.txt)"
  [ ! -s err.txt ] || fail "a plain run should print nothing, got: $(head -c 500 err.txt)"
  [ "$(run --headless --play --script swipe.txt --data-dir data --verbose)" = 0 ] || fail "run failed: $(cat err.txt)"
  grep -q "touchPos = " err.txt || fail "--verbose should show the debug lines, got: $(head -c 500 err.txt)"
  [ "$(run --headless --frames 1 --data-dir data --trace no/such/folder/t.jsonl)" = 1 ] ||
    fail "a trace that cannot be written should exit 1"
  grep -q "cannot write the trace" err.txt || fail "message was: $(cat err.txt)"
  ;;
no-sound-card)
  # libasound's own complaints stay off stderr, which holds the game's one line. An empty
  # ALSA configuration has no device on any machine, sound card or not.
  : > asound.conf
  silent() {
    env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/asound.conf" \
      "$bin" --data-dir data --frames 3 "$@" >out.txt 2>err.txt
    echo $?
  }
  [ "$(silent)" = 0 ] || fail "run failed: $(cat err.txt)"
  grep -q "ALSA lib" err.txt && fail "libasound printed on stderr: $(cat err.txt)"
  [ "$(wc -l < err.txt)" = 1 ] && grep -q "^WARN: no audio device: the game runs silently (" err.txt ||
    fail "only the game's own line should be printed, got: $(cat err.txt)"
  # Where SDL could reach libasound, what it said is in the log's debug lines.
  if grep -q "(ALSA" err.txt; then
    [ "$(silent --verbose)" = 0 ] || fail "verbose run failed: $(cat err.txt)"
    grep -q "^DEBUG: ALSA .*Unknown PCM default" err.txt ||
      fail "--verbose should show libasound's lines, got: $(head -c 800 err.txt)"
  fi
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
  # Web requests carry wall-clock times, the one thing a seed cannot repeat.
  cmp -s <(grep -v '"event":"request"' t1.jsonl) <(grep -v '"event":"request"' t2.jsonl) ||
    fail "two runs with one seed and script gave different traces"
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
board-command)
  # A laid-out board plays on: two 1024s merge into a 2048, which sends the balloon up.
  board='board 1024 1024 0 0  0 0 0 0  0 0 0 0  0 0 0 2'
  printf 'wait 90\n%s\nkey left\nwait 30\n' "$board" > b.txt
  [ "$(run --headless --play --seed 5 --script b.txt --data-dir d1 --trace b.jsonl --dump dump.json)" = 0 ] ||
    fail "scripted run failed: $(cat err.txt)"
  grep -q '"cells":\[\[1024,1024,0,0\],\[0,0,0,0\],\[0,0,0,0\],\[0,0,0,2\]\],"event":"board"' b.jsonl ||
    fail "the board line is missing from the trace: $(grep board b.jsonl)"
  grep '"event":"move"' b.jsonl | grep -q '"after":\[\[2048,' || fail "no 2048 after the left: $(grep move b.jsonl)"
  tr -d ' \n' < dump.json | grep -q '"balloon":{[^}]*"shown":true' ||
    fail "the balloon should show after a 2048: $(grep -A5 '"balloon"' dump.json)"
  # Under a popup the board cannot be laid out, and the run stops naming the line.
  printf 'wait 90\npress MENU\nwait 30\n%s\n' "$board" > popup.txt
  [ "$(run --headless --play --script popup.txt --data-dir d2)" = 3 ] || fail "board under a popup should exit 3"
  grep -q "popup.txt:4: board can lay out tiles only while the board can move" err.txt ||
    fail "message was: $(cat err.txt)"
  ;;
ads)
  # Three games end; the third shows an advertisement first. With fill it must be closed before
  # the game over screen opens; without, the player is told and the screen opens at once.
  export TILEHAVEN_SERVER_ADDRESS=http://127.0.0.1:9/
  lose='board 8 0 16 32  64 128 256 512  2 4 8 16  4 8 16 2'
  # The screen, or the advertisement, comes 0.8 s (48 frames) after the last move.
  printf 'wait 90\n%s\nkey right\nwait 80\npress RESTART\nwait 60\n' "$lose" "$lose" > two.txt
  { cat two.txt; printf '%s\nkey right\nwait 80\npress AD_CLOSE\nwait 30\npress RESTART\nwait 60\n' "$lose"; } > fill.txt
  [ "$(run --headless --play --seed 3 --script fill.txt --data-dir d1 --trace fill.jsonl --dump fill.json)" = 0 ] ||
    fail "the run with fill failed: $(cat err.txt)"
  [ "$(grep -c '"event":"game_over"' fill.jsonl)" = 3 ] || fail "three game over screens expected: $(grep game_over fill.jsonl)"
  grep -q '"action":"shown","callback_pending":true,"event":"ad".*"kind":"INTERSTITIAL"' fill.jsonl ||
    fail "no interstitial was shown with the game over screen waiting for it"
  grep -q '"action":"closed".*"event":"ad".*"kind":"INTERSTITIAL"' fill.jsonl || fail "the interstitial did not close"
  shown="$(grep -n '"action":"closed".*"event":"ad"' fill.jsonl | cut -d: -f1)"
  third="$(grep -n '"event":"game_over"' fill.jsonl | tail -1 | cut -d: -f1)"
  [ "$shown" -lt "$third" ] || fail "the third game over screen opened before the advertisement closed"
  tr -d ' \n' < fill.json | grep -q '"interstitial":{"exists":true,"loaded":true,"shown":false}' ||
    fail "a fresh interstitial should be loaded: $(grep -A12 '"ads"' fill.json)"
  { cat two.txt; printf '%s\nkey right\nwait 80\nanswer OK\nwait 5\npress RESTART\nwait 60\n' "$lose"; } > nofill.txt
  [ "$(run --headless --play --seed 3 --set AD_FILL=0 --script nofill.txt --data-dir d2 --trace nofill.jsonl)" = 0 ] ||
    fail "the run without fill failed: $(cat err.txt)"
  [ "$(grep -c '"event":"game_over"' nofill.jsonl)" = 3 ] || fail "three game over screens expected without fill"
  grep -q '"event":"dialog"' nofill.jsonl || fail "the player should be told no advertisement could be shown"
  grep -q '"action":"failed".*"event":"ad".*"kind":"INTERSTITIAL"' nofill.jsonl || fail "the failed load is not traced"
  ! grep -q '"action":"\(loaded\|shown\)"' nofill.jsonl || fail "nothing loads without fill: $(grep '"event":"ad"' nofill.jsonl)"
  ;;
result)
  # A game over with a new best, then the share screen: each post traces the page it opens,
  # and a headless run never starts the desktop's browser.
  export TILEHAVEN_SERVER_ADDRESS=http://127.0.0.1:9/
  { printf 'wait 120\nboard 2 2 8 16  32 64 128 256  512 1024 2048 4096  8 32 4 64\nswipe left\nwait 60\n'
    printf 'press SHARE\nwait 30\npress TWITTER\nwait 2\nanswer OK\npress CLOSE\nwait 2\n'; } > r.txt
  # A picture from an earlier run, which is kept as it is.
  mkdir data && printf 'earlier' > data/screenShot.png
  [ "$(run --headless --play --seed 5 --script r.txt --data-dir data --trace r.jsonl --dump dump.json)" = 0 ] ||
    fail "scripted run failed: $(cat err.txt)"
  tr -d ' \n' < dump.json | grep -q '"game_over":{"adBonusMascot":true,"adButton":"BEST_BONUS","best":true' ||
    fail "the new best's screen should be shown: $(grep -A9 '"game_over"' dump.json)"
  grep -q '"share": null' dump.json || fail "CLOSE should close the share screen: $(grep -A5 '"share"' dump.json)"
  grep '"event":"browser"' r.jsonl | grep -q '"url":"https://twitter.com/intent/tweet?text=I%20scored%204%20points' ||
    fail "the post's page should be traced: $(grep browser r.jsonl)"
  grep '"event":"share"' r.jsonl | grep -q '"opened":true,"target":"TWITTER"' ||
    fail "the post should be traced: $(grep share r.jsonl)"
  # The post carries the board this game ended with, a picture of its own in shares/.
  image="$(grep '"event":"share"' r.jsonl | sed 's/.*"image":"\([^"]*\)".*/\1/')"
  case "$image" in */data/shares/tilehaven-*.png) ;; *) fail "the post should hand over the game's picture, got '$image'";; esac
  [ "$(head -c 4 "$image" | tail -c 3)" = PNG ] || fail "$image should be a PNG picture"
  grep '"event":"dialog"' r.jsonl | grep -q 'tilehaven-[0-9-]*\.png is in the folder\\n[^"]*shares\\n' ||
    fail "a dialog should say where the picture is: $(grep dialog r.jsonl)"
  [ "$(cat data/screenShot.png)" = earlier ] || fail "the picture file of an earlier run was replaced"
  ;;
browser)
  # A headless run told to use the desktop's opener: one that fails, one that is missing and
  # one that works, each found on a PATH of this case's own.
  mkdir bin nobin
  printf 'wait 90\npress MENU\nwait 25\npress PRIVACY\nwait 30\n' > p.txt
  page='https://www.tilehaven.org/TORVEX_policy/sp?lang=en'
  printf '#!/bin/sh\nexit 4\n' > bin/xdg-open && chmod +x bin/xdg-open
  code="$(env PATH="$work/bin" "$bin" --headless --play --script p.txt --data-dir d1 --set HEADLESS_BROWSER=1 \
    --trace fail.jsonl --dump fail.json >out.txt 2>err.txt; echo $?)"
  [ "$code" = 0 ] || fail "the run with a failing opener failed: $(cat err.txt)"
  grep '"event":"browser"' fail.jsonl | grep -q '"clipboard":false,"clipboard_problem":"no clipboard without a window (a headless run)",.*"opened":false,"problem":"xdg-open exited with status 4","url":"'"$page"'"' ||
    fail "the failure should be traced with why: $(grep browser fail.jsonl)"
  tr -d '\n' < fail.json | grep -q '"message": "This page could not be opened:\\nhttps://www.tilehaven.org/\\nTORVEX_policy/sp?lang=en"' ||
    fail "a dialog should show the address: $(grep -A4 '"dialog"' fail.json)"
  code="$(env PATH="$work/nobin" "$bin" --headless --play --script p.txt --data-dir d2 --set HEADLESS_BROWSER=1 \
    --trace missing.jsonl >out.txt 2>err.txt; echo $?)"
  [ "$code" = 0 ] || fail "the run without an opener failed: $(cat err.txt)"
  grep '"event":"browser"' missing.jsonl | grep -q '"opened":false,"problem":"xdg-open was not found on PATH' ||
    fail "a missing opener should be traced: $(grep browser missing.jsonl)"
  grep -q '"event":"dialog".*could not be opened' missing.jsonl || fail "the player should be told: $(grep dialog missing.jsonl)"
  printf '#!/bin/sh\nprintf "%%s" "$1" > "%s/asked.txt"\n' "$work" > bin/xdg-open
  code="$(env PATH="$work/bin" "$bin" --headless --play --script p.txt --data-dir d3 --set HEADLESS_BROWSER=1 \
    --trace works.jsonl >out.txt 2>err.txt; echo $?)"
  [ "$code" = 0 ] || fail "the run with a working opener failed: $(cat err.txt)"
  grep '"event":"browser"' works.jsonl | grep -q '"opened":true,"url":"'"$page"'"' ||
    fail "an opened page should be traced as opened: $(grep browser works.jsonl)"
  [ "$(cat asked.txt)" = "$page" ] || fail "the opener was handed '$(cat asked.txt)'"
  ! grep -q '"event":"dialog"' works.jsonl || fail "nothing to tell when the page opened: $(grep dialog works.jsonl)"
  ;;
broken-save)
  mkdir data
  head -c 4096 /dev/urandom > data/prefs.sqlite3
  cp data/prefs.sqlite3 original
  [ "$(run --headless --frames 60 --data-dir data --dump dump.json)" = 0 ] || fail "a broken save must not stop the game: $(cat err.txt)"
  cmp -s data/prefs.sqlite3 original || fail "the broken save file was changed"
  grep -q '"persistent": false' dump.json || fail "the dump should say saving is off"
  ;;
broken-leaderboard)
  # A leaderboard file that cannot be used is left as it was, said so on stderr and in the
  # dump, and the save beside it goes on as before.
  printf 'wait 30\nswipe left\nwait 12\nswipe up\nwait 12\nswipe right\nwait 12\n' > play.txt
  [ "$(run --headless --play --seed 7 --script play.txt --data-dir data --dump first.json)" = 0 ] ||
    fail "the first run failed: $(cat err.txt)"
  grep -q '"problem": ""' first.json || fail "a fresh leaderboard should be kept: $(grep -A3 '"social"' first.json)"
  rm -f data/leaderboard.sqlite3*
  head -c 4096 /dev/urandom > data/leaderboard.sqlite3
  cp data/leaderboard.sqlite3 original
  [ "$(run --headless --play --frames 30 --data-dir data --dump second.json)" = 0 ] ||
    fail "a broken leaderboard must not stop the game: $(cat err.txt)"
  cmp -s data/leaderboard.sqlite3 original || fail "the broken leaderboard file was changed"
  grep -q "leaderboard is kept for this run only because /.*/data/leaderboard.sqlite3 is damaged" err.txt ||
    fail "stderr should say why and where: $(cat err.txt)"
  grep -q '"problem": ".*leaderboard.sqlite3 is damaged' second.json || fail "the dump should give the problem"
  grep -q '"persistent": true' second.json || fail "the save should still be kept"
  sed -n '/"game_data"/,/]/p' first.json > data1.txt
  sed -n '/"game_data"/,/]/p' second.json > data2.txt
  [ -s data1.txt ] && cmp -s data1.txt data2.txt || fail "the saved game changed: $(diff data1.txt data2.txt)"
  [ "$(run --headless --play --frames 30 --data-dir data --set SIGNED_IN=0 --dump third.json)" = 0 ] ||
    fail "SIGNED_IN=0 run failed: $(cat err.txt)"
  grep -q '"signed_in": false' third.json || fail "SIGNED_IN=0 should start signed out"
  ;;
no-home)
  code="$(env -u HOME -u XDG_DATA_HOME "$bin" --headless --frames 5 >out.txt 2>err.txt; echo $?)"
  [ "$code" = 2 ] || fail "with no home folder and no --data-dir, expected exit 2, got $code"
  grep -q -- "--data-dir" err.txt || fail "the message should name --data-dir: $(cat err.txt)"
  [ -z "$(ls -A | grep -v -x -e out.txt -e err.txt)" ] || fail "files were left in the working folder: $(ls -A)"
  code="$(env -u HOME -u XDG_DATA_HOME "$bin" --headless --frames 5 --data-dir data >out.txt 2>err.txt; echo $?)"
  [ "$code" = 0 ] || fail "--data-dir should do without a home folder, got $code: $(cat err.txt)"
  [ -f data/prefs.sqlite3 ] || fail "the save should go into --data-dir"
  ;;
menu)
  # From the title through START into the menu: music off, a new game; the switch stays off.
  printf 'wait 360\npress START\nwait 80\npress MENU\nwait 25\npress BGM\npress RESTART\nwait 25\n' > m.txt
  [ "$(run --headless --seed 3 --script m.txt --data-dir data --trace m.jsonl)" = 0 ] ||
    fail "scripted run failed: $(cat err.txt)"
  grep -q '"playState":"RESTART"' m.jsonl || fail "RESTART should start a new game: $(grep '"state"' m.jsonl)"
  printf 'wait 60\npress MENU\nwait 25\n' > again.txt
  [ "$(run --headless --play --script again.txt --data-dir data --dump dump.json)" = 0 ] ||
    fail "second run failed: $(cat err.txt)"
  tr -d ' \n' < dump.json | grep -q '{"key":"SETTING_BGM","memory":"1","stored":"1"}' ||
    fail "the music switch should be stored off: $(grep -A3 SETTING_BGM dump.json)"
  tr -d ' \n' < dump.json | grep -q '"buttons":\["CLOSE","BGM","SOUND","MOTION","OURGAMES","RANK","STATS","PRIVACY","CONTINUE","RESTART"\],"name":"MenuUI"' ||
    fail "the dump's screens should list the open menu: $(tr -d ' \n' < dump.json | grep -o '"screens":.*' | head -c 600)"
  ;;
sample-content)
  # The sample tree served on a free port: the catalogue names its pictures on that port, and
  # the other-games screen shows every one of them.
  server=
  trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
  "$source_root/scripts/serve-content.sh" 0 >serve.txt 2>serve.log &
  server=$!
  for _ in $(seq 100); do grep -q 'SERVER_ADDRESS=' serve.txt && break; sleep 0.1; done
  address="$(sed -n 's/.*SERVER_ADDRESS=//p' serve.txt)"
  [[ "$address" =~ ^http://127\.0\.0\.1:[0-9]+/cdn/html5-common/$ ]] ||
    fail "the server should print its address, printed: $(cat serve.txt serve.log)"
  printf 'wait 60\npress MENU\nwait 25\npress OURGAMES\nwait 180\nscreenshot games.png\n' > g.txt
  [ "$(run --headless --play --script g.txt --data-dir data --set "SERVER_ADDRESS=$address" --dump dump.json \
        --trace g.jsonl)" = 0 ] || fail "scripted run failed: $(cat err.txt)"
  for game in bubble_orchard paper_comet lantern_bay; do
    grep '"event":"request"' g.jsonl | grep -F "\"address\":\"${address}ourgames/$game.png\"" | grep -q '"status":200' ||
      fail "$game.png should come from $address: $(grep '"event":"request"' g.jsonl)"
    tr -d ' \n' < dump.json | grep -Eq "\"picture\":\"ourgames/[0-9a-f]{16}-$game.png\"" ||
      fail "the list should show $game.png: $(tr -d ' \n' < dump.json | grep -o '"our_games":.*' | head -c 600)"
  done
  ;;
languages)
  # The desktop's LANGUAGE list is tried in order (no Esperanto: German), over LANG; a
  # language without a file of its own reads its most spoken variety; button names stay.
  printf 'wait 60\npress MENU\nwait 25\n' > m.txt
  menu_texts() { tr -d ' \n' < dump.json | grep -o '"buttons":\["CLOSE","BGM","SOUND","MOTION","OURGAMES","RANK","STATS","PRIVACY","CONTINUE","RESTART"\],"name":"MenuUI","texts":\[[^]]*\]'; }
  code="$(env LANGUAGE=eo:de LANG=fr_FR.UTF-8 "$bin" --headless --play --script m.txt --data-dir data --dump dump.json \
    >out.txt 2>err.txt; echo $?)"
  [ "$code" = 0 ] || fail "German run failed: $(cat err.txt)"
  menu_texts | grep -q '"MENÜ","MUSIK","EFFEKTE"' || fail "the menu should read German: $(menu_texts)"
  [ "$(run --headless --play --script m.txt --data-dir data --dump dump.json --set LANGUAGE=pt_PT)" = 0 ] ||
    fail "Portuguese run failed: $(cat err.txt)"
  menu_texts | grep -q '"MENU","MÚSICA","SONS"' || fail "pt_PT should read Brazilian Portuguese: $(menu_texts)"
  # A text a language file lacks shows in English, and the log says so once.
  mkdir assets
  for d in svg anim audio; do ln -s "$assets/$d" "assets/$d"; done
  mkdir assets/lang && cp "$assets"/lang/*.json assets/lang/
  grep -v '"menu_music"' "$assets/lang/de.json" > assets/lang/de.json
  [ "$(run --headless --play --script m.txt --data-dir data --dump dump.json --set LANGUAGE=de_DE \
    --set "ASSET_DIR=$work/assets")" = 0 ] || fail "run with a text missing failed: $(cat err.txt)"
  menu_texts | grep -q '"MENÜ","MUSIC","EFFEKTE"' || fail "the missing text should read English: $(menu_texts)"
  [ "$(grep -c '"menu_music" is missing from .*lang/de.json: it shows in English' err.txt)" = 1 ] ||
    fail "the missing text should be told once: $(cat err.txt)"
  ;;
keys-and-pads)
  # The logo, the title and the menu with keys alone, then with a pad alone; the trace holds
  # every press, and the dump names the focused button.
  printf 'wait 130\nkey enter\nwait 150\nkey enter\nwait 120\nkey tab\nkey enter\nwait 40\n' > k.txt
  [ "$(run --headless --script k.txt --data-dir keys --trace k.jsonl --dump k.json)" = 0 ] ||
    fail "the keyboard run failed: $(cat err.txt)"
  [ "$(grep -c '"event":"key"' k.jsonl)" = 4 ] || fail "four key lines expected: $(grep '"key"' k.jsonl)"
  grep -q '"frame":[0-9]*,"key":"tab"' k.jsonl || fail "the tab should be traced: $(grep '"key"' k.jsonl)"
  tr -d ' \n' < k.json | grep -q '"focus":{"button":"CONTINUE","pad_on_buttons":false,"ring":true}' ||
    fail "the menu should open on CONTINUE: $(tr -d ' \n' < k.json | grep -o '"focus":{[^}]*}')"
  printf 'wait 130\npad a\nwait 150\npad a\nwait 120\npad start\nwait 40\npad b\nwait 40\npad a\nwait 2\n' > p.txt
  [ "$(run --headless --script p.txt --data-dir pad --trace p.jsonl --dump p.json --set REDUCED_MOTION=1)" = 0 ] ||
    fail "the pad run failed: $(cat err.txt)"
  [ "$(grep -c '"event":"pad"' p.jsonl)" = 5 ] || fail "five pad lines expected: $(grep '"pad"' p.jsonl)"
  grep -q '"button":"start","event":"pad"' p.jsonl || fail "Start should be traced: $(grep '"pad"' p.jsonl)"
  tr -d ' \n' < p.json | grep -q '"focus":{"button":"MENU","pad_on_buttons":true,"ring":true}' ||
    fail "B should close the menu and A reach the board's buttons: $(tr -d ' \n' < p.json | grep -o '"focus":{[^}]*}')"
  tr -d ' \n' < p.json | grep -q '{"key":"SETTING_MOTION","memory":"1","stored":"1"}' ||
    fail "REDUCED_MOTION=1 should turn the switch on: $(grep -A3 SETTING_MOTION p.json)"
  ;;
two-copies)
  # A second copy on a folder in use is turned away before it opens anything there; the
  # folder is free again once the first ends, however it ends.
  first=
  trap '[ -z "$first" ] || kill -KILL "$first" 2>/dev/null; rm -rf "$work"' EXIT
  printf 'wait 600\n' > long.txt
  started() { # waits for a copy in the background to open its save
    for _ in $(seq 300); do [ -f "$1/prefs.sqlite3" ] && return 0; sleep 0.1; done
    fail "the first copy did not start: $(cat first.txt)"
  }
  "$bin" --headless --script long.txt --data-dir data >/dev/null 2>first.txt &
  first=$!
  started data
  [ "$(run --headless --frames 5 --data-dir data)" = 2 ] || fail "a second copy on the same folder should exit 2"
  grep -q "^tilehaven: another copy of the game is using the data folder /.*/data; .*--data-dir" err.txt ||
    fail "the message should say so and name --data-dir: $(cat err.txt)"
  [ "$(wc -l < err.txt)" = 1 ] || fail "one line expected, got: $(cat err.txt)"
  [ "$(run --headless --frames 5 --data-dir other)" = 0 ] || fail "a copy on another folder should run: $(cat err.txt)"
  wait "$first" || fail "the first copy failed: $(cat first.txt)"
  [ "$(run --headless --frames 5 --data-dir data)" = 0 ] || fail "after the first ended a copy should start: $(cat err.txt)"
  printf 'wait 216000\n' > hour.txt
  "$bin" --headless --script hour.txt --data-dir killed >/dev/null 2>first.txt &
  first=$!
  started killed
  [ "$(run --headless --frames 5 --data-dir killed)" = 2 ] || fail "the folder should be in use"
  kill -KILL "$first"
  wait "$first"
  [ "$(run --headless --frames 5 --data-dir killed)" = 0 ] || fail "a killed copy should free the folder: $(cat err.txt)"
  ;;
kill-earnings)
  # An earning is stored whole at the touch: killed the moment its trace line is written, a
  # restart finds the coins and the next wait both there or both not, never one of them.
  # TILEHAVEN_KILL_ROUNDS rounds of each (5 by default).
  rounds="${TILEHAVEN_KILL_ROUNDS:-5}"
  case "$rounds" in '' | *[!0-9]*) fail "TILEHAVEN_KILL_ROUNDS takes a whole number, got '$rounds'";; esac
  victim=
  trap '[ -z "$victim" ] || kill -KILL "$victim" 2>/dev/null; rm -rf "$work"' EXIT
  # A finished game earns the first land, which is built at once: its wait begins.
  { printf 'wait 120\nboard 2 2 8 16  32 64 128 256  512 1024 2048 4096  8 32 4 64\nswipe left\nwait 60\n'
    printf 'press RESTART\nwait 60\npress SHOP\nwait 30\npress TAB_LAND\nwait 30\npress ACCEPT_0\nwait 30\npress CLOSE\nwait 30\n'; } > setup.txt
  [ "$(run --headless --play --seed 5 --script setup.txt --data-dir base --dump base.json)" = 0 ] ||
    fail "the setup run failed: $(cat err.txt)"
  saved() { # KEY FILE: what the disk holds under KEY in a dump
    tr -d ' \n' < "$2" | grep -o "\"key\":\"$1\",\"memory\":\"[^\"]*\",\"stored\":\"[^\"]*\"" | sed 's/.*"stored":"//; s/"$//'
  }
  coin0="$(saved COIN base.json)"
  hour0="$(saved LAND_TIME_0 base.json)"
  [ -n "$hour0" ] && [ "$hour0" != 0 ] || fail "the built land should have a start hour: $(grep -A2 LAND_TIME_0 base.json)"
  # Eight hours later the land is ready.
  later='CLOCK_OFFSET_SECONDS=28800'
  printf 'wait 60\npress COIN_LAND_0\nwait 216000\n' > harvest.txt
  printf 'wait 90\nboard 1024 1024 0 0  0 0 0 0  0 0 0 0  0 0 0 2\nkey left\nwait 5\npress BALLOON\nwait 216000\n' > balloon.txt
  whole=0
  none=0
  for round in $(seq "$rounds"); do
    for kind in harvest balloon; do
      d="$kind$round"
      rm -rf "$d" && cp -r base "$d" && rm -f "$d.jsonl"
      : > "$d.jsonl"
      if [ "$kind" = harvest ]; then line='"event":"harvest"'; else line='"event":"balloon".*"state":"GET"'; fi
      "$bin" --headless --play --seed 5 --set "$later" --script "$kind.txt" --data-dir "$d" --trace "$d.jsonl" \
        >/dev/null 2>"$d.err" &
      victim=$!
      for _ in $(seq 20000); do
        grep -qE "$line" "$d.jsonl" && break
        kill -0 "$victim" 2>/dev/null || break
      done
      kill -KILL "$victim" 2>/dev/null
      wait "$victim" 2>/dev/null
      victim=
      grep -qE "$line" "$d.jsonl" || fail "round $round: no $kind line was traced: $(cat "$d.err")"
      [ "$(run --headless --frames 5 --set "$later" --data-dir "$d" --dump "$d.json")" = 0 ] ||
        fail "round $round: the restart after the kill failed: $(cat err.txt)"
      coin="$(saved COIN "$d.json")"
      hour="$(saved LAND_TIME_0 "$d.json")"
      if [ "$kind" = harvest ]; then
        paid="$(grep -E "$line" "$d.jsonl" | sed 's/.*"coin":\([0-9]*\).*/\1/')"
        next="$(grep -E "$line" "$d.jsonl" | sed 's/.*"startHour":\([0-9]*\).*/\1/')"
        if [ "$coin" = "$((coin0 + paid))" ] && [ "$hour" = "$next" ]; then
          whole=$((whole + 1))
        elif [ "$coin" = "$coin0" ] && [ "$hour" = "$hour0" ]; then
          none=$((none + 1))
        else
          fail "round $round: a harvest killed in flight left half of it: coins $coin0 -> $coin (+$paid paid), start hour $hour0 -> $hour (next $next)"
        fi
      else
        [ "$hour" = "$hour0" ] || fail "round $round: the balloon moved the land's start hour: $hour0 -> $hour"
        case "$coin" in
          "$coin0") none=$((none + 1));;
          *) [ "$coin" -gt "$coin0" ] || fail "round $round: the balloon's kill lost coins: $coin0 -> $coin"
             whole=$((whole + 1));;
        esac
      fi
    done
  done
  echo "kill-earnings: $rounds rounds of each; whole $whole, none $none"
  ;;
resume)
  # Quit mid-game and start again: the board, the score and the counts come back, and play
  # goes on with the very tiles the game would have made without the quit, whatever the
  # seed of the second start.
  moves() { for k in "$@"; do printf 'key %s\nwait 3\n' "$k"; done; }
  { printf 'wait 70\n'; moves down left down right down left up down left down; } > all.txt
  { printf 'wait 70\n'; moves down left down right down; } > first.txt
  { printf 'wait 70\n'; moves left up down left down; } > rest.txt
  [ "$(run --headless --play --seed 42 --script all.txt --data-dir a --trace a.jsonl)" = 0 ] ||
    fail "the uninterrupted run failed: $(cat err.txt)"
  [ "$(run --headless --play --seed 42 --script first.txt --data-dir b --trace b.jsonl --dump b.json)" = 0 ] ||
    fail "the first half failed: $(cat err.txt)"
  [ "$(run --headless --play --seed 9 --script rest.txt --data-dir b --trace c.jsonl --dump c.json)" = 0 ] ||
    fail "the resumed half failed: $(cat err.txt)"
  game() { grep -E '"event":"(move|tile|game_saved)"' "$1" | sed 's/"frame":[0-9]*,//'; }
  rows='\[\[[0-9,]*\],\[[0-9,]*\],\[[0-9,]*\],\[[0-9,]*\]\]'
  saved="$(grep '"event":"game_saved"' b.jsonl | tail -1 | grep -o "\"board\":$rows")"
  k="$(grep -c '"event":"game_saved"' b.jsonl)"
  [ "$k" -ge 3 ] || fail "the first half should make some moves, made $k"
  tr -d ' \n' < b.json | grep -qF "\"saved_game\":{\"game\":{$saved" ||
    fail "the dump should show the saved game $saved: $(tr -d ' \n' < b.json | grep -o '"saved_game":.*' | head -c 300)"
  grep '"event":"resume"' c.jsonl | grep -qF "$saved" || fail "the second start should resume $saved: $(grep resume c.jsonl)"
  ! grep -q '"event":"tile".*"frame":3[0-9],' c.jsonl || fail "a resumed game lays no new board: $(grep tile c.jsonl | head -3)"
  # Past the first start's two tiles and the first half's moves, the rest is the same game.
  cmp -s <(game a.jsonl | tail -n +$((3 + 3 * k))) <(game c.jsonl) ||
    fail "the resumed game went otherwise: $(diff <(game a.jsonl | tail -n +$((3 + 3 * k))) <(game c.jsonl) | head -6)"
  ;;
kill-resume)
  # Killed at any moment, the next start shows the board of the last completed move: the last
  # one the trace shows saved, or the next when the kill fell between its commit and its
  # trace line; never an older one, a mix or a new board. TILEHAVEN_KILL_ROUNDS rounds (5 by
  # default; hundreds with e.g. TILEHAVEN_KILL_ROUNDS=300).
  rounds="${TILEHAVEN_KILL_ROUNDS:-5}"
  case "$rounds" in '' | *[!0-9]*) fail "TILEHAVEN_KILL_ROUNDS takes a whole number, got '$rounds'";; esac
  victim=
  trap '[ -z "$victim" ] || kill -KILL "$victim" 2>/dev/null; rm -rf "$work"' EXIT
  { printf 'wait 70\n'; for _ in $(seq 40); do printf 'key down\nwait 2\nkey left\nwait 2\nkey down\nwait 2\nkey right\nwait 2\n'; done; } > k.txt
  [ "$(run --headless --play --seed 11 --script k.txt --data-dir ref --trace ref.jsonl)" = 0 ] ||
    fail "the reference run failed: $(cat err.txt)"
  ! grep -q '"playState":"GAMEOVER"' ref.jsonl || fail "the reference game should not end (change the script or seed)"
  rows='\[\[[0-9,]*\],\[[0-9,]*\],\[[0-9,]*\],\[[0-9,]*\]\]'
  grep '"event":"game_saved"' ref.jsonl | grep -o "\"board\":$rows" > saves.txt
  [ "$(wc -l < saves.txt)" -ge 100 ] || fail "the reference game made too few moves: $(wc -l < saves.txt)"
  latest=0
  next=0
  for round in $(seq "$rounds"); do
    d="k$round"
    : > "$d.jsonl"
    "$bin" --headless --play --seed 11 --script k.txt --data-dir "$d" --trace "$d.jsonl" >/dev/null 2>"$d.err" &
    victim=$!
    for _ in $(seq 3000); do grep -q '"event":"game_saved"' "$d.jsonl" && break; sleep 0.01; done
    ms=$((RANDOM % 1200))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    kill -KILL "$victim" 2>/dev/null
    wait "$victim" 2>/dev/null
    victim=
    # Whole lines only: the kill may cut the last one short.
    n="$(grep -c '"event":"game_saved".*}$' "$d.jsonl")"
    [ "$n" -ge 1 ] || fail "round $round: nothing was saved before the kill: $(cat "$d.err")"
    [ "$(run --headless --play --frames 40 --data-dir "$d" --dump "$d.json")" = 0 ] ||
      fail "round $round: the start after the kill failed: $(cat err.txt)"
    shown="$(tr -d ' \n' < "$d.json" | grep -o "\"board\":{\"board\":$rows" | sed 's/^"board":{/x/; s/^x//')"
    if [ "$shown" = "$(sed -n "${n}p" saves.txt)" ]; then
      latest=$((latest + 1))
    elif [ "$shown" = "$(sed -n "$((n + 1))p" saves.txt)" ]; then
      next=$((next + 1))
    else
      fail "round $round: killed after save $n, the next start shows $shown, not $(sed -n "${n}p" saves.txt)"
    fi
  done
  echo "kill-resume: $rounds rounds; the last traced save $latest, the one after it $next"
  ;;
odd-files)
  # A FIFO where the save or the leaderboard belongs is not ours: the run ends within its
  # frames and leaves it as it was. The timeout is only a guard against a hang.
  odd() { # NAME: a run on a folder where NAME is a FIFO
    rm -rf data && mkdir data && mkfifo "data/$1"
    code="$(timeout -s KILL 120 "$bin" --headless --frames 30 --data-dir data --dump dump.json >out.txt 2>err.txt; echo $?)"
    [ "$code" = 0 ] || fail "with a FIFO as $1 expected exit 0, got $code (137: it hung and was killed): $(cat err.txt)"
    [ -p "data/$1" ] || fail "the FIFO $1 was replaced"
  }
  odd prefs.sqlite3
  grep -q '"persistent": false' dump.json || fail "the dump should say saving is off"
  grep -q '"problem": "/.*/data/prefs.sqlite3 is a FIFO, not a save file' dump.json ||
    fail "the dump should say why: $(grep -A3 '"save"' dump.json)"
  odd leaderboard.sqlite3
  grep -q "leaderboard is kept for this run only because /.*/data/leaderboard.sqlite3 is a FIFO, not a leaderboard file" \
    err.txt || fail "stderr should say why and where: $(cat err.txt)"
  grep -q '"persistent": true' dump.json || fail "the save beside the FIFO should still be kept"
  ;;
input-limits)
  # Input that never ends and output that never lands are refused, each in one line.
  code="$(timeout -s KILL 120 "$bin" --headless --script /dev/zero --data-dir data >out.txt 2>err.txt; echo $?)"
  [ "$code" = 2 ] || fail "--script /dev/zero: expected exit 2, got $code (137: it read on and on and was killed)"
  grep -q "^tilehaven: /dev/zero: a script holds at most 4 MiB" err.txt || fail "message was: $(head -c 300 err.txt)"
  [ "$(wc -l < err.txt)" = 1 ] || fail "one line expected, got: $(head -c 300 err.txt)"
  { printf 'wait 1\n'; head -c 5000 /dev/zero | tr '\0' '#'; printf '\n'; } > long.txt
  [ "$(run --headless --script long.txt --data-dir data)" = 2 ] || fail "a 5000-byte line should exit 2"
  grep -q "^tilehaven: long.txt:2: the line is 5000 bytes long; a script line holds at most 4096" err.txt ||
    fail "message was: $(head -c 300 err.txt)"
  for output in "--trace|cannot write the trace to /dev/full" "--screenshot|cannot save the screenshot /dev/full" \
                "--dump|cannot write the dump /dev/full"; do
    option="${output%%|*}"
    [ "$(run --headless --frames 5 --data-dir data "$option" /dev/full)" = 1 ] || fail "$option /dev/full should exit 1"
    grep -q "^tilehaven: ${output#*|}" err.txt || fail "$option /dev/full said: $(cat err.txt)"
  done
  printf 'wait 5\nscreenshot /dev/full\n' > shot.txt
  [ "$(run --headless --script shot.txt --data-dir data)" = 3 ] || fail "a script's screenshot on /dev/full should exit 3"
  grep -q "shot.txt:2: could not save the screenshot '/dev/full'" err.txt || fail "message was: $(cat err.txt)"
  for empty in "--data-dir|" "--set|DATA_DIR="; do
    [ "$(run --headless --frames 1 "${empty%%|*}" "${empty#*|}")" = 2 ] || fail "$empty (empty) should exit 2"
    grep -q "wants a folder (created when missing), got ''" err.txt || fail "$empty said: $(cat err.txt)"
    [ "$(wc -l < err.txt)" = 1 ] || fail "one line expected for $empty, got: $(cat err.txt)"
  done
  # A relative XDG_DATA_HOME is no folder by the XDG rules: the home's default is used.
  mkdir home
  code="$(env HOME="$work/home" XDG_DATA_HOME=relative "$bin" --headless --frames 5 >out.txt 2>err.txt; echo $?)"
  [ "$code" = 0 ] || fail "a relative XDG_DATA_HOME: expected exit 0, got $code: $(cat err.txt)"
  [ -f home/.local/share/tilehaven/prefs.sqlite3 ] || fail "the save should be in HOME/.local/share/tilehaven"
  [ ! -e relative ] || fail "the relative XDG_DATA_HOME was used"
  code="$(env HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$bin" --headless --frames 5 >out.txt 2>err.txt; echo $?)"
  [ "$code" = 0 ] && [ -f xdg/tilehaven/prefs.sqlite3 ] || fail "an absolute XDG_DATA_HOME should hold the save: $(cat err.txt)"
  code="$(env -u XDG_DATA_HOME HOME=home "$bin" --headless --frames 5 >out.txt 2>err.txt; echo $?)"
  [ "$code" = 2 ] || fail "a relative HOME alone should leave no folder, got $code"
  grep -q -- "--data-dir" err.txt || fail "the message should name --data-dir: $(cat err.txt)"
  ;;
statistics)
  # Finished games outlive the run, the dump and the CSV export show them, and an unusable
  # statistics file is left as it was.
  games "2 2 16 8" "64 64 16 8" "512 512 16 8" "8 8 2 16" > play.txt
  printf 'press RESTART\nwait 60\nswipe up\nwait 12\nswipe left\nwait 12\n' >> play.txt
  [ "$(run --headless --play --seed 3 --script play.txt --data-dir data)" = 0 ] || fail "the games failed: $(cat err.txt)"
  [ "$(run --headless --play --frames 30 --data-dir data --dump dump.json)" = 0 ] || fail "the restart failed: $(cat err.txt)"
  tr -d ' \n' < dump.json | grep -q '"games":4,' || fail "four games should be kept: $(grep -A3 '"statistics"' dump.json)"
  tr -d ' \n' < dump.json | grep -q '"last_scores":\[4,128,1024,16\]' || fail "the chart's points: $(tr -d ' \n' < dump.json | grep -o '"last_scores":[^]]*')"
  [ "$(run --export-stats games.csv --data-dir data)" = 0 ] || fail "the export failed: $(cat err.txt)"
  grep -q "4 finished games written to games.csv" out.txt || fail "the export said: $(cat out.txt)"
  [ "$(head -1 games.csv)" = "date,score,best_tile,moves,seconds,coins_earned" ] || fail "the header: $(head -1 games.csv)"
  [ "$(tail -n +2 games.csv | cut -d, -f2 | tr '\n' ' ')" = "4 128 1024 16 " ] || fail "the scores: $(cat games.csv)"
  tail -n +2 games.csv | grep -vqE '^20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z,[0-9]+,4096,[0-9]+,[0-9]+,[0-9]+$' &&
    fail "a row is not whole: $(cat games.csv)"
  [ "$(run --export-stats /dev/full --data-dir data)" = 1 ] || fail "an export to /dev/full should exit 1"
  rm -f data/statistics.sqlite3*
  printf 'not a database' > data/statistics.sqlite3
  cp data/statistics.sqlite3 original
  [ "$(run --export-stats games.csv --data-dir data)" = 1 ] || fail "an unusable file should not export"
  grep -q "cannot export the statistics: .*statistics.sqlite3 is damaged" err.txt || fail "the export said: $(cat err.txt)"
  [ "$(run --headless --play --frames 30 --data-dir data --dump broken.json)" = 0 ] || fail "the game should go on: $(cat err.txt)"
  grep -q "statistics file is kept for this run only because" err.txt || fail "stderr should say why: $(cat err.txt)"
  cmp -s data/statistics.sqlite3 original || fail "the unusable statistics file was changed"
  ;;
kill-statistics)
  # A finished game reaches the statistics whole or not at all: killed at random moments of a
  # run of games, a restart's export holds every game traced as filed, each row complete and
  # in order. TILEHAVEN_KILL_ROUNDS rounds (5 by default).
  rounds="${TILEHAVEN_KILL_ROUNDS:-5}"
  case "$rounds" in '' | *[!0-9]*) fail "TILEHAVEN_KILL_ROUNDS takes a whole number, got '$rounds'";; esac
  victim=
  trap '[ -z "$victim" ] || kill -KILL "$victim" 2>/dev/null; rm -rf "$work"' EXIT
  set -- "2 2 16 8" "64 64 16 8" "512 512 16 8" "8 8 2 16"
  games "$@" "$@" "$@" "$@" "$@" "$@" > play.txt
  expected="$(for _ in 1 2 3 4 5 6; do printf '4 128 1024 16 '; done)"
  for round in $(seq "$rounds"); do
    d="data$round"
    : > "$d.jsonl"
    "$bin" --headless --play --seed 3 --script play.txt --data-dir "$d" --trace "$d.jsonl" >/dev/null 2>"$d.err" &
    victim=$!
    want=$(( (round * 7) % 12 + 1 ))
    for _ in $(seq 20000); do
      [ "$(grep -c '"event":"statistics"' "$d.jsonl")" -ge "$want" ] && break
      kill -0 "$victim" 2>/dev/null || break
    done
    # Now and then a moment later, so some kills land inside the next game or its write.
    [ $((round % 2)) = 0 ] && sleep "0.0$((RANDOM % 10))"
    kill -KILL "$victim" 2>/dev/null
    wait "$victim" 2>/dev/null
    victim=
    traced="$(grep -c '"event":"statistics"' "$d.jsonl")"
    [ "$traced" -ge 1 ] || fail "round $round: no game was traced as filed: $(cat "$d.err")"
    [ "$(run --export-stats "$d.csv" --data-dir "$d")" = 0 ] || fail "round $round: the export after the kill failed: $(cat err.txt)"
    kept=$(( $(wc -l < "$d.csv") - 1 ))
    [ "$kept" -ge "$traced" ] && [ "$kept" -le $((traced + 1)) ] ||
      fail "round $round: $traced games traced as filed, $kept kept"
    scores="$(tail -n +2 "$d.csv" | cut -d, -f2 | tr '\n' ' ')"
    case "$expected" in "$scores"*) ;; *) fail "round $round: the kept scores are not the games played: $scores";; esac
    tail -n +2 "$d.csv" | grep -vqE '^[0-9T:Z-]+,[0-9]+,4096,[0-9]+,[0-9]+,[0-9]+$' && fail "round $round: a row is not whole: $(cat "$d.csv")"
    [ "$(run --headless --play --frames 5 --data-dir "$d" --dump "$d.json")" = 0 ] || fail "round $round: the restart failed: $(cat err.txt)"
    grep -q '"persistent": true' "$d.json" || fail "round $round: the files should still be ours"
  done
  echo "kill-statistics: $rounds rounds"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS [$case_name]"

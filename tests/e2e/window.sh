#!/usr/bin/env bash
# The real game in a real window on a virtual X display: window.sh BINARY. F11 and
# Alt+Enter switch fullscreen, and the window opens next time where it was closed, or where
# it fits when that place is gone. Exits 77 (skipped) when no virtual display can start.
set -uo pipefail
bin="$(realpath "$1")"
work="$(mktemp -d)"
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

skip() { echo "SKIPPED [window]: $1"; exit 77; }
fail() { echo "FAIL [window]: $*"; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
# A display number of its own: Xvfb picks a free one and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb=$!
read -r -t 10 number <&3 || skip "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export TILEHAVEN_SERVER_ADDRESS=http://127.0.0.1:9/

# Runs the game windowed for 40 frames with the given script lines; prints window.json.
play() {
  printf '%s\n' "wait 5" "$@" "wait 20" > script.txt
  "$bin" --data-dir data --frames 40 --script script.txt >out.txt 2>err.txt ||
    fail "the game failed ($?): $(cat err.txt)"
  cat data/window.json
}
best() {
  python3 -c 'import json,sys; print([e["stored"] for e in json.load(open(sys.argv[1]))["game_data"] if e["key"] == "BEST_SCORE"][0])' "$1"
}
place() { printf '{"x":%s,"y":%s,"width":%s,"height":%s,"fullscreen":%s}' "$@"; }
expect() {
  local got
  got="$(play "${@:2}")"
  [ "$got" = "$1" ] || fail "after '${*:2}': expected $1, got $got"
}

mkdir data
default="$(place 380 51 519 921 false)" # 0.9 of the display's height, centred
expect "$default"
expect "$(place 380 51 519 921 true)" "key f11"
expect "$(place 380 51 519 921 true)" # reopened fullscreen
expect "$default" "key alt+enter"
expect "$default" "key f11" "wait 5" "key f11"

# Where the player left it, as it was.
place 50 60 400 700 false > data/window.json
expect "$(place 50 60 400 700 false)"
# Half off the display's edge: moved in; on no display any more: centred on the first.
place 1100 -30 400 700 false > data/window.json
expect "$(place 880 0 400 700 false)"
place 5000 5000 400 700 true > data/window.json
expect "$(place 440 162 400 700 true)"
# Larger than the display now: the default size.
place 0 0 3000 5000 false > data/window.json
expect "$default"

# A file the game cannot read costs the window's place only: the saves stay and it is
# written anew.
printf 'wait 120\nboard 64 64 16 8  32 64 128 256  512 1024 2048 4096  8 32 4 64\nswipe left\nwait 90\n' > game.txt
"$bin" --headless --play --script game.txt --data-dir data --dump before.json >/dev/null 2>&1 || fail "the game failed"
[ "$(best before.json)" -gt 0 ] || fail "no best score to keep"
for bad in 'not json' '{"x":1}' '{"x":"1","y":2,"width":400,"height":700}' '{"x":0,"y":0,"width":400,"height":700,"fullscreen":"yes"}'; do
  printf '%s' "$bad" > data/window.json
  expect "$default"
done
"$bin" --headless --play --frames 5 --data-dir data --dump after.json >/dev/null 2>&1 || fail "headless run failed"
[ "$(best after.json)" = "$(best before.json)" ] || fail "the best score was $(best before.json), now $(best after.json)"
head -c 100000 /dev/zero > data/window.json
expect "$default"

echo "PASS [window]"

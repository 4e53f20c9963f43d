#!/usr/bin/env bash
# Retakes the README's pictures in docs/ with the headless game: each picture is a short script
# on a fresh data folder, so a change to a screen is one command away from its new picture.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, docs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs}"
game="$build/tilehaven"
[ -x "$game" ] || { echo "no game at $game: build it first (scripts/build.sh)" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shoot NAME SCRIPT_TEXT GAME_ARGS...: runs the script on its own data folder, keeps NAME.png.
shoot() {
  local name="$1" script="$2"
  shift 2
  printf '%s\nscreenshot %s\nquit\n' "$script" "$work/$name.png" >"$work/$name.txt"
  "$game" --headless --seed 7 --data-dir "$work/data-$name" --set SOUND=0 \
    --script "$work/$name.txt" "$@" >/dev/null
  cp "$work/$name.png" "$out/$name.png"
  echo "$out/$name.png"
}

# A board one merge away from full: the move left scores 4 and leaves no move.
last_move="board 2 2 8 16 32 64 128 256 8 16 32 64 128 256 8 16
swipe left
wait 240"

shoot title "wait 420"
shoot home-en "wait 420" --set LANGUAGE=en_US
shoot home-ko "wait 420" --set LANGUAGE=ko_KR
shoot screenshot "wait 120
board 2 2 128 4 64 64 16 2 256 32 32 8 0 512 0 0
swipe left
wait 60" --play --set LANGUAGE=en_US
shoot menu-en "wait 120
press MENU
wait 40" --play --set LANGUAGE=en_US
shoot menu-ko "wait 120
press MENU
wait 40" --play --set LANGUAGE=ko_KR
shoot gameover-en "wait 120
$last_move" --play --set LANGUAGE=en_US
shoot share-ko "wait 120
$last_move
press SHARE
wait 60" --play --set LANGUAGE=ko_KR
shoot leaderboard-ko "wait 120
press MENU
wait 40
press RANK
wait 60" --play --set LANGUAGE=ko_KR
shoot stats-en "wait 120
board 2 2 128 4 64 64 16 2 256 32 32 8 0 512 0 0
swipe left
wait 30
swipe down
wait 30
$last_move
press RESTART
wait 120
board 4 4 16 8 32 64 128 256 8 16 32 64 128 256 8 16
swipe left
wait 240
press RESTART
wait 120
press MENU
wait 40
press STATS
wait 60" --play --set LANGUAGE=en_US
shoot shop-en "wait 120
press SHOP
wait 60" --play --set LANGUAGE=en_US

# The other-games list needs the sample content server.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
if [ -x "$root/scripts/serve-content.sh" ]; then
  "$root/scripts/serve-content.sh" "$port" >/dev/null 2>&1 &
else
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/content" >/dev/null 2>&1 &
fi
server_pid=$!
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/cdn/html5-common/ourgames.json" >/dev/null && break
  sleep 0.1
done
shoot ourgames-en "wait 120
press MENU
wait 40
press OURGAMES
wait 120" --play --set LANGUAGE=en_US --set "SERVER_ADDRESS=http://127.0.0.1:$port/cdn/html5-common/"

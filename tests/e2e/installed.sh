#!/usr/bin/env bash
# The game as a player gets it: installed with cmake --install into a scratch prefix, or
# unpacked from its .deb into a scratch root, moved away from where it was made, and
# started headless with the source and build folders out of reach.
#   installed.sh install BUILD_DIR
#   installed.sh deb PACKAGE.deb
# Each check prints what it expected and what it got when it fails.
set -uo pipefail
mode="$1"
given="$2"
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
app_id=org.tilehaven.game

fail() { echo "FAIL [installed $mode]: $*"; exit 1; }
note() { echo "installed $mode: $*"; }

case "$mode" in
install)
  build="$(cd "$given" && pwd)"
  "${CMAKE:-cmake}" --install "$build" --prefix "$work/stage/usr" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
  # Moved after the install, so nothing can lean on the prefix it was installed to.
  mv "$work/stage" "$work/root"
  ;;
deb)
  deb="$(cd "$(dirname "$given")" && pwd)/$(basename "$given")"
  build="$(dirname "$deb")"
  dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x could not unpack $deb"
  depends="$(dpkg-deb -f "$deb" Depends)"
  # The fonts come from Debian's packages; the libraries from dpkg-shlibdeps.
  for p in fonts-comfortaa fonts-droid-fallback fonts-nanum libsdl2-2.0-0 libsdl2-ttf-2.0-0 libcurl4 libc6; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends should name $p, got: $depends"
  done
  ! find "$work/root" -name '*.ttf' -o -name '*.otf' | grep -q . || fail "the package should not carry fonts"
  ;;
*)
  echo "usage: installed.sh install BUILD_DIR | deb PACKAGE.deb" >&2
  exit 2
  ;;
esac

prefix="$work/root/usr"
program=""
for candidate in "$prefix/bin/tilehaven" "$prefix/games/tilehaven"; do
  [ -x "$candidate" ] && program="$candidate"
done
[ -n "$program" ] || fail "no program in bin/ or games/: $(cd "$work/root" && find . -maxdepth 3 | head -20)"

# ---- What the desktop reads ----
for f in share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app_id.svg share/man/man6/tilehaven.6.gz \
         share/doc/tilehaven/copyright share/doc/tilehaven/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is missing from the install"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  # The IHDR chunk's width and height, big-endian, right after the signature.
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  got="$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 ))x$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
entry="$prefix/share/applications/$app_id.desktop"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ "$exec_name" = "$(basename "$program")" ] || fail "the desktop entry starts '$exec_name', the program is $program"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$app_id" ] || fail "the desktop entry's icon is not $app_id"
zcat "$prefix/share/man/man6/tilehaven.6.gz" | grep -q '^\.TH TILEHAVEN "6"' || fail "the man page is not in section 6"
zcat "$prefix/share/man/man6/tilehaven.6.gz" | grep -q 'DEFAULT_ENCRYPT_KEY' || fail "the man page lacks the settings"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refused the installed entry"
else
  note "desktop-file-validate not installed (desktop-file-utils): the entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  # Checks the metainfo against the installed desktop entry, as a software centre would.
  appstreamcli validate-tree --no-net "$work/root" >"$work/tree.txt" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/tree.txt")"
else
  note "appstreamcli not installed (appstream): the tree is not validated"
fi

# ---- Nothing of where it was built ----
if [ "$mode" = deb ]; then
  for folder in "$source_root" "$build"; do
    ! grep -q -F "$folder" "$program" || fail "the installed program names $folder"
  done
fi

# ---- It runs from there ----
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
unset TILEHAVEN_ASSET_DIR
export SDL_AUDIODRIVER=dummy
if [ -n "${LSAN_OPTIONS:-}" ]; then # the suppressions live in the source tree
  cp "$source_root/tests/lsan.supp" "$work/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS//$source_root\/tests\/lsan.supp/$work/lsan.supp}"
fi
hidden=""
case "$work/" in
"$source_root"/* | "$build"/*) note "the scratch folder is inside the source or build folder: they stay in reach" ;;
*)
  if unshare --mount true 2>/dev/null; then
    hidden=yes
  else
    note "unshare --mount is not permitted here: the source and build folders stay in reach"
  fi
  ;;
esac
# Runs the installed program with tmpfs over the build and source folders (the build's
# first, as it may sit inside the source's), in a mount namespace of its own.
run_hidden() {
  if [ -n "$hidden" ]; then
    unshare --mount sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' \
      sh "$build" "$source_root" "$@"
  else
    "$@"
  fi
}

run_hidden "$program" --headless --play --frames 90 --data-dir "$work/data" --verbose \
  --screenshot "$work/shot.png" --dump "$work/dump.json" >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" = 0 ] || fail "the installed game exited $code: $(tail -n 5 "$work/err.txt")"
assets="$(sed -n 's/.*assets from //p' "$work/err.txt")"
case "$assets" in
"$prefix"/share/*tilehaven) ;;
*) fail "the game should take its assets from the install, took '$assets'" ;;
esac
grep -q '"scene": "PlayScene"' "$work/dump.json" || fail "the board should show: $(head -c 300 "$work/dump.json")"
[ "$(stat -c %s "$work/shot.png")" -gt 20000 ] || fail "the screenshot is suspiciously small"

# ---- Without its assets it says so; ASSET_DIR still points elsewhere ----
mv "$assets" "$work/assets-moved"
run_hidden "$program" --headless --frames 5 --data-dir "$work/data" >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" = 1 ] || fail "without its assets the game should exit 1, got $code"
grep -q "^tilehaven: the game's pictures, sounds and texts are missing (looked in $assets and .*): reinstall the game, or name their folder with --set ASSET_DIR=DIR$" \
  "$work/err.txt" || fail "the message should name where it looked: $(cat "$work/err.txt")"
[ "$(wc -l < "$work/err.txt")" = 1 ] || fail "one line expected, got: $(cat "$work/err.txt")"
run_hidden "$program" --headless --frames 5 --data-dir "$work/data" --verbose --set "ASSET_DIR=$work/assets-moved" \
  >"$work/out.txt" 2>"$work/err.txt" || fail "ASSET_DIR should still work: $(tail -n 5 "$work/err.txt")"
grep -q "assets from $work/assets-moved$" "$work/err.txt" || fail "ASSET_DIR was not used: $(head -n 5 "$work/err.txt")"
echo "installed $mode: ok${hidden:+ (source and build folders hidden)}"

#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo in the source tree, as their validators and
# the release see them: desktop.sh entry|metainfo VERSION. Exits 77 (skipped) when the
# validator is not installed, after the checks that need none.
set -uo pipefail
what="$1"
version="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
app_id=org.tilehaven.game
entry="$root/desktop/$app_id.desktop"
metainfo="$root/desktop/$app_id.metainfo.xml"

fail() { echo "FAIL [desktop $what]: $*"; exit 1; }
skip() { echo "SKIPPED [desktop $what]: $1 is not installed (apt-get install $2)"; exit 77; }

case "$what" in
entry)
  command -v desktop-file-validate >/dev/null || skip desktop-file-validate desktop-file-utils
  desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
  ;;
metainfo)
  # The newest release notes, the Debian changelog and the build all name one version.
  newest="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
  [ "$newest" = "$version" ] || fail "the newest release in the metainfo is '$newest', the project is $version"
  logged="$(sed -n '1s/^tilehaven (\([^)]*\)).*/\1/p' "$root/packaging/changelog")"
  [ "$logged" = "$version" ] || fail "packaging/changelog starts with '$logged', the project is $version"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo should launch $app_id.desktop"
  # Each screenshot is one of the pictures in docs/, which the project's site publishes.
  shots="$(sed -n 's|.*<image>.*/docs/\([^<]*\)</image>.*|\1|p' "$metainfo")"
  [ -n "$shots" ] || fail "the metainfo shows no screenshot from docs/"
  for shot in $shots; do
    [ -f "$root/docs/$shot" ] || fail "the screenshot $shot is not in docs/"
  done
  command -v appstreamcli >/dev/null || skip appstreamcli appstream
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refused $metainfo"
  ;;
*)
  echo "usage: desktop.sh entry|metainfo VERSION" >&2
  exit 2
  ;;
esac
echo "desktop $what: ok"

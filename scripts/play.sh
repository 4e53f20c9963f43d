#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts the game.
# Arguments go to the game (for example --data-dir DIR or --set LANGUAGE=ko_KR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
TILEHAVEN_BUILD_DIR="$root/build" "$root/scripts/build.sh" -DTILEHAVEN_TESTS=OFF -DTILEHAVEN_BENCH=OFF
exec "$root/build/tilehaven" "$@"

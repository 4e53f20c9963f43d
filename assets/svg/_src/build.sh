#!/bin/sh
# Redraws every picture in assets/svg and every clip in assets/anim from these sources.
# The order matters only where one set reuses another (title uses the mascot and the hills).
set -e
cd "$(dirname "$0")"
for s in ui ui2 tip play pobbi fx chars lands logo icon shop ads leaderboard stats promo; do python3 "$s.py" > /dev/null; done

#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the score service, starts a local
# redis-server (its data in the user's data folder, append-only file on) unless one already
# answers on that port, and runs tilehaven-scores in the foreground. Arguments go to the
# service (for example --listen 0.0.0.0:8600 behind a proxy, or --board NAME).
#   TILEHAVEN_REDIS_PORT   the local Redis port (default 6379)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
TILEHAVEN_BUILD_DIR="$root/build" "$root/scripts/build.sh" -DTILEHAVEN_TESTS=OFF -DTILEHAVEN_BENCH=OFF

port="${TILEHAVEN_REDIS_PORT:-6379}"
data="${XDG_DATA_HOME:-$HOME/.local/share}/tilehaven-scores/redis"
mkdir -p "$data"
chmod 700 "$data"

if redis-cli -p "$port" ping >/dev/null 2>&1; then
  echo "scores.sh: using the Redis already answering on 127.0.0.1:$port"
else
  redis-server --port "$port" --bind 127.0.0.1 --dir "$data" \
    --appendonly yes --appendfsync everysec --save "" \
    --daemonize yes --pidfile "$data/redis.pid" --logfile "$data/redis.log"
  for _ in $(seq 50); do
    redis-cli -p "$port" ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  redis-cli -p "$port" ping >/dev/null || { echo "scores.sh: redis-server did not start; see $data/redis.log" >&2; exit 1; }
  echo "scores.sh: redis-server on 127.0.0.1:$port, data in $data"
  # Our Redis ends with the service; its append-only file keeps what was acknowledged.
  trap 'redis-cli -p "$port" shutdown >/dev/null 2>&1 || true' EXIT
fi

"$root/build/tilehaven-scores" --redis "127.0.0.1:$port" "$@"

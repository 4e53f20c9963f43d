#!/usr/bin/env bash
# Serves the sample content tree (content/) on 127.0.0.1:PORT until stopped: PORT defaults
# to 8000, and 0 takes any free port. The catalogue names its pictures by complete address,
# so its document is generated from content/ourgames.json.in for the port actually served;
# everything else is served as it is. The first line printed is the setting to give the game.
#   scripts/serve-content.sh [PORT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8000}"
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -gt 65535 ]; then
  echo "serve-content.sh: PORT takes a whole number from 0 to 65535 (0 for any free port), got '$port'" >&2
  exit 2
fi
exec python3 - "$root/content" "$port" <<'PY'
import functools
import http.server
import io
import sys
import urllib.parse

content, port = sys.argv[1], int(sys.argv[2])
BASE = "/cdn/html5-common/"


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        if urllib.parse.urlsplit(self.path).path != BASE + "ourgames.json":
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(catalogue)))
        self.end_headers()
        return io.BytesIO(catalogue)


try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=content))
except OSError as e:
    sys.exit(f"serve-content.sh: cannot serve on 127.0.0.1:{port}: {e.strerror}")
address = f"http://127.0.0.1:{server.server_port}{BASE}"
with open(f"{content}/ourgames.json.in", encoding="utf-8") as template:
    catalogue = template.read().replace("@SERVER_ADDRESS@", address).encode()
print(f"serving the sample content: tilehaven --set SERVER_ADDRESS={address}", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY

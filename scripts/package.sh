#!/usr/bin/env bash
# Builds the Debian package of the game into build-package/ (or $TILEHAVEN_PACKAGE_DIR) and
# prints its path: a Release build for /usr, packed by CPack, its library dependencies
# worked out by dpkg-shlibdeps. Lintian checks the result; an error from it fails the script.
# Install it with: sudo apt install ./build-package/tilehaven_<version>_<arch>.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TILEHAVEN_PACKAGE_DIR:-$root/build-package}"
jobs="${TILEHAVEN_JOBS:-$(nproc)}"
"$root/scripts/install-deps.sh" >&2 # stdout carries only the package's path
# Debian keeps games in /usr/games and their data in /usr/share/games; its build flags add
# the hardening (fortified functions, full RELRO) and keep the build path out of the binary.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_INSTALL_BINDIR=games -DTILEHAVEN_INSTALL_ASSETDIR=share/games/tilehaven \
  -DTILEHAVEN_TESTS=OFF -DTILEHAVEN_BENCH=OFF >/dev/null
# Release-level optimisation brings GCC's false alarms (-Wrestrict and the like) that the
# checked builds do not see; the log keeps them, and shows its end when the build fails.
if ! cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  exit 1
fi
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >&2)
deb="$(ls "$build"/*.deb)"
# Lintian refuses to work as root only in its own opinion: the checks are the same.
lintian --fail-on error --allow-root --tag-display-limit 0 "$deb" >&2
echo "$deb"

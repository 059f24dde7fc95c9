#!/usr/bin/env bash
# Builds the Debian package of the current sources into its own folder (default build-paket/):
# configures it again every time, so that the package carries the version CMakeLists.txt names
# now, builds the game alone on every core with Debian's hardening flags, and packages it.
#   scripts/paket_bauen.sh [folder]      writes <folder>/vorlanth_<version>_<arch>.deb
# VORLANTH_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=${1:-build-paket}
mkdir -p "$ordner"

# Debian's flags for a package build: stack protector, fortify, relro and immediate binding.
# They are read here, in the source root, so that the file paths they map are this checkout's.
flaggen() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# The "None" build type adds nothing of its own to these flags; NDEBUG as in the other builds.
cmake -S . -B "$ordner" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$(flaggen CPPFLAGS) $(flaggen CXXFLAGS) -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flaggen LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$ordner/konfiguration.log" 2>&1 || {
    cat "$ordner/konfiguration.log" >&2
    echo "paket_bauen.sh: configuring $ordner failed" >&2
    exit 1
}
scripts/bauen.sh "$ordner"
# An older version's package would otherwise stay beside the new one.
rm -f "$ordner"/vorlanth_*.deb
(cd "$ordner" && cpack -G DEB >cpack.log 2>&1) || {
    cat "$ordner/cpack.log" >&2
    echo "paket_bauen.sh: cpack failed" >&2
    exit 1
}
ls "$ordner"/vorlanth_*.deb

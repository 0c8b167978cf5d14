#!/usr/bin/env bash
# Shared by ./run and ./test: install the Debian packages the build needs, then configure and
# build into build/ (or the preset's folder). Sourced, not run.

PAWPATH_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev nlohmann-json3-dev libenet-dev libdeflate-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libboost-dev libssl-dev libhiredis-dev redis-server
  dpkg-dev desktop-file-utils appstream file lintian help2man
  clang libclang-rt-14-dev
  fonts-dejavu-core
)

# The browser build and its tests (PRESET=web ./test, ./run --web): Debian's emscripten, the
# tools that unpack and prepare Debian's sources of its libraries (dpkg-dev; tcl makes SQLite's
# amalgamation), Chromium for the tests and npm for puppeteer-core.
PAWPATH_WEB_PACKAGES=(
  emscripten node-acorn dpkg-dev tcl chromium
)

pawpath_missing_packages() {
  local pkg missing=()
  local wanted=("${PAWPATH_PACKAGES[@]}")
  if [ "${PAWPATH_WEB:-0}" = 1 ]; then
    wanted+=("${PAWPATH_WEB_PACKAGES[@]}")
    # Node and npm may come from elsewhere than Debian; Debian's only when there are none.
    command -v node >/dev/null 2>&1 || wanted+=(nodejs)
    command -v npm >/dev/null 2>&1 || wanted+=(npm)
  fi
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]}"
}

pawpath_install_packages() {
  local missing
  missing=$(pawpath_missing_packages)
  [ -z "$missing" ] && return 0
  local line="apt-get update && apt-get install -y $missing"
  echo "pawpath: installing missing packages: $missing"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing && return 0
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing && return 0
  elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing && return 0
  fi
  echo "pawpath: could not install the packages; run this as root, then try again:" >&2
  echo "  $line" >&2
  exit 1
}

# pawpath_prepare_web: the browser build's libraries (built once from Debian's sources into
# build-web/deps) and the test driver (npm's puppeteer-core, pinned by tests/web's lock file,
# into build-web/node). Both are skipped when already there.
pawpath_prepare_web() {
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  tools/web/deps.sh >/dev/null || exit 1
  local node_dir=build-web/node
  mkdir -p "$node_dir"
  if ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
    (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error) || exit 1
  fi
}

# pawpath_build PRESET: configure (once) and build with a CMake preset.
pawpath_build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null || cmake --preset "$preset" || exit 1
  cmake --build --preset "$preset" -j "$(nproc)" || exit 1
}

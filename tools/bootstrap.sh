#!/usr/bin/env bash
# Shared by ./run and ./test: install the Debian packages the build needs, then configure and
# build into build/ (or the preset's folder). Sourced, not run.

PAWPATH_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev nlohmann-json3-dev libenet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  dpkg-dev desktop-file-utils appstream
  clang libclang-rt-14-dev
  fonts-dejavu-core
)

pawpath_missing_packages() {
  local pkg missing=()
  for pkg in "${PAWPATH_PACKAGES[@]}"; do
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

# pawpath_build PRESET: configure (once) and build with a CMake preset.
pawpath_build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null || cmake --preset "$preset" || exit 1
  cmake --build --preset "$preset" -j "$(nproc)" || exit 1
}

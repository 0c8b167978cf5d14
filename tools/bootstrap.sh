#!/usr/bin/env bash
# Shared by ./run and ./test (and by tools/assets/build.sh, for its packages): install the
# Debian packages the build needs, then configure and build into build/ (or the preset's
# folder). Sourced, not run. Each step shows one line and keeps its output in build/logs/
# (tools/steps.sh).

source "$(dirname "${BASH_SOURCE[0]}")/steps.sh" || return

# Building and running the game.
PAWPATH_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev nlohmann-json3-dev libenet-dev libdeflate-dev libpng-dev zlib1g-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libboost-dev libssl-dev
  help2man
  fonts-dejavu-core
)

# ./test's as well: the tests, benchmarks and fuzz targets, and making and checking the package
# (CPack's Debian generator asks file(1) about each binary).
PAWPATH_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev desktop-file-utils appstream file lintian
  clang libclang-rt-14-dev
)

# The browser build and its tests (PRESET=web ./test, ./run --web): Debian's emscripten, the
# tools that unpack and prepare Debian's sources of its libraries (dpkg-dev; tcl makes SQLite's
# amalgamation), Chromium for the tests and npm for puppeteer-core.
PAWPATH_WEB_PACKAGES=(
  emscripten node-acorn dpkg-dev tcl chromium
)

# Redrawing the game's pictures, sounds and font (tools/assets/build.sh), with npm for the
# emoji set.
PAWPATH_ASSETS_PACKAGES=(
  librsvg2-bin python3 python3-cairo python3-numpy fonts-comfortaa fonts-dejavu-core
  vorbis-tools sox
)

# pawpath_missing_packages GROUP...: the packages of the groups (game, test, web, assets) that
# are not installed, once each.
pawpath_missing_packages() {
  local pkg group wanted=() missing=()
  for group in "$@"; do
    case "$group" in
      game) wanted+=("${PAWPATH_PACKAGES[@]}") ;;
      test) wanted+=("${PAWPATH_TEST_PACKAGES[@]}") ;;
      web) wanted+=("${PAWPATH_WEB_PACKAGES[@]}") ;;
      assets) wanted+=("${PAWPATH_ASSETS_PACKAGES[@]}") ;;
    esac
    case "$group" in
      web | assets)
        # Node and npm may come from elsewhere than Debian; Debian's only when there are none.
        command -v node >/dev/null 2>&1 || wanted+=(nodejs)
        command -v npm >/dev/null 2>&1 || wanted+=(npm)
        ;;
    esac
  done
  for pkg in $(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++'); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]}"
}

# pawpath_apt ARGS...: apt-get as root (through sudo when PAWPATH_SUDO says so), its output
# appended to PAWPATH_APT_LOG and its status lines (APT::Status-Fd) on standard output.
pawpath_apt() {
  # shellcheck disable=SC2016  # the inner shell expands "$@"
  $PAWPATH_SUDO sh -c 'exec "$@" 3>&1 1>&2' sh env DEBIAN_FRONTEND=noninteractive \
    apt-get -q -y -o APT::Status-Fd=3 -o DPkg::Lock::Timeout=300 "$@" 2>>"$PAWPATH_APT_LOG"
}

# The package lists, then the packages: what the installing step runs.
pawpath_apt_install() {
  echo "@ 0 0 updating the package lists"
  pawpath_apt update || return
  local all
  all=$(apt-get -s install "$@" 2>/dev/null | grep -c '^Inst ')
  [ "$all" -gt 0 ] && echo "= $all with what they need"
  pawpath_apt install "$@"
}

# pawpath_install_packages GROUP...: installs what is missing of the groups named.
pawpath_install_packages() {
  local missing
  read -r -a missing <<<"$(pawpath_missing_packages "$@")"
  [ "${#missing[@]}" = 0 ] && return 0
  local line="apt-get update && apt-get install -y ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    PAWPATH_SUDO=""
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    PAWPATH_SUDO=sudo
  elif command -v sudo >/dev/null 2>&1 && [ -t 0 ] && sudo -v -p "pawpath: installing ${#missing[@]} Debian packages needs root; password for %u: "; then
    PAWPATH_SUDO=sudo
  else
    pawpath_say "could not install the packages; run this as root, then try again:" >&2
    echo "  $line" >&2
    exit 1
  fi
  PAWPATH_APT_LOG="$PAWPATH_LOGS/packages.log"
  local noun=packages
  [ "${#missing[@]}" = 1 ] && noun=package
  pawpath_step --own-log "installing ${#missing[@]} Debian $noun" "$PAWPATH_APT_LOG" pawpath_apt_progress \
    pawpath_apt_install "${missing[@]}" || {
    pawpath_say "the packages were: ${missing[*]}" >&2
    exit 1
  }
}

# pawpath_prepare_web: the browser build's libraries (built once from Debian's sources into
# build-web/deps) and the test driver (npm's puppeteer-core, pinned by tests/web's lock file,
# into build-web/node). Both are skipped when already there.
pawpath_prepare_web() {
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  PAWPATH_STEP_EXPLAIN=pawpath_web_deps_explain pawpath_step --quiet-if-idle "building the browser libraries" \
    "$PAWPATH_LOGS/web-libraries.log" pawpath_web_deps_progress tools/web/deps.sh || exit 1
  local node_dir=build-web/node
  mkdir -p "$node_dir"
  if ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
    pawpath_step "installing the browser test driver (npm)" "$PAWPATH_LOGS/web-npm.log" pawpath_no_progress \
      sh -c 'cd "$1" && npm ci --no-audit --no-fund' sh "$node_dir" || exit 1
  fi
}

# tools/web/deps.sh's lines: how many libraries it builds, which ones are under way.
pawpath_web_deps_progress() {
  local line total=0 built=0 building=()
  while IFS= read -r line; do
    case "$line" in
      "web deps: fetching"*) echo "@ 0 0 fetching Debian's sources" ;;
      "web deps: "*" libraries to build") read -r _ _ total _ <<<"$line" ;;
      "web deps: building "*) building+=("${line#web deps: building }") ;;
      "web deps: "*" built in "*)
        line="${line#web deps: }"
        line="${line%% built in *}"
        built=$((built + 1))
        local left=() b
        for b in "${building[@]}"; do [ "$b" != "$line" ] && left+=("$b"); done
        building=("${left[@]}")
        ;;
      *) continue ;;
    esac
    [ "$total" -gt 0 ] || continue
    local now="${building[*]}"
    echo "@ $built $total ${now// /, }${now:+: }$built of $total built"
  done
}

# A library that did not build: the line naming its own log, then the end of deps.sh's.
pawpath_web_deps_explain() {
  grep -E '^web deps: .* failed' "$1" | sed 's/^/    /'
  pawpath_tail "$1"
}

# pawpath_build PRESET [TARGET [CONFIGURE_ARGS...]]: configure and build with a CMake preset,
# TARGET alone when given.
pawpath_build() {
  local preset="$1" target="${2:-}"
  shift
  [ $# -gt 0 ] && shift
  local what="the game and its tests"
  [ -n "$target" ] && what="the game"
  case "$preset" in
    asan) what="$what (sanitizers)" ;;
    web) what="the browser game" ;;
  esac
  local log="$PAWPATH_LOGS/build.log"
  [ "$preset" = default ] || log="$PAWPATH_LOGS/build-$preset.log"
  PAWPATH_STEP_EXPLAIN=pawpath_build_explain pawpath_step "building $what" "$log" pawpath_make_progress \
    pawpath_configure_and_build "$preset" "$target" "$@" || exit 1
}

pawpath_configure_and_build() {  # PRESET TARGET CONFIGURE_ARGS...
  local preset="$1" target="$2"
  shift 2
  cmake --preset "$preset" "$@" || return
  cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${target:+--target "$target"}
}

# A failed build: its first error (make -j goes on with other files after it), then the end.
pawpath_build_explain() {
  local log="$1" first total
  first=$(grep -n -m1 -E ': (fatal )?error|^CMake Error|undefined reference' "$log" | cut -d: -f1)
  total=$(wc -l <"$log")
  if [ -n "$first" ] && [ "$first" -lt $((total - 20)) ]; then
    pawpath_say "the first error, at line $first of $(pawpath_path "$log"):"
    sed -n "$((first > 2 ? first - 2 : 1)),$((first + 8))p" "$log" | sed 's/^/    /'
  fi
  pawpath_tail "$log"
}

#!/usr/bin/env bash
# Builds the browser build's libraries for WebAssembly from Debian's own source packages:
# zlib, libpng, freetype, SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and the SQLite amalgamation,
# all static, into one prefix under build-web/deps/. emscripten's ports would need a download,
# so they are not used.
#
# The prefix is keyed by the compiler's version, and each library's stamp by the text of the
# function that builds it: a second run finds every stamp and does nothing, a run cut short
# resumes where it stopped, and a changed recipe rebuilds that library alone. The sources come through a private apt configuration (its own source list, lists and
# cache under build-web/deps/apt), so the machine's own apt lists are left as they are.
#
# Usage: tools/web/deps.sh [ROOT]   (ROOT defaults to build-web/deps). Prints the prefix last.
set -euo pipefail
cd "$(dirname "$0")/../.."

root="$(realpath -m "${1:-build-web/deps}")"
key="$(emcc --version | head -1 | sha256sum | cut -c1-12)"
whole="$(sha256sum "$0" | cut -c1-12)"
prefix="$root/$key/prefix"
work="$root/$key/work"
logs="$root/$key/logs"
jobs="$(nproc)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# build-web/deps/current names the prefix for the web preset.
if [ -f "$prefix/.complete-$whole" ]; then
    ln -sfn "$key/prefix" "$root/current"
    echo "$prefix"
    exit 0
fi
mkdir -p "$prefix/include" "$prefix/lib" "$work" "$logs"

# --- sources -----------------------------------------------------------------------------------

# The Debian release and mirror of this machine, for a deb-src line of the same release.
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
mirror=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    mirror="$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
fi
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror="$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)"
fi
if [ -z "$mirror" ]; then
    echo "web deps: no Debian mirror found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list" >&2
    exit 1
fi

apt_dir="$root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" > "$apt_dir/sources.list"
apt_opts=(
    -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
    -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Get::Only-Source=true"
    -qq
)
# Source packages and the folder each unpacks to (matched by prefix).
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf sqlite3)
declare -A folder=([zlib]=zlib- [libpng1.6]=libpng1.6- [freetype]=freetype- [libsdl2]=libsdl2-2
                   [libsdl2-image]=libsdl2-image- [libsdl2-mixer]=libsdl2-mixer- [libsdl2-ttf]=libsdl2-ttf-
                   [sqlite3]=sqlite3-)

src_dir="$root/src-$codename"
mkdir -p "$src_dir"
need_fetch=0
for p in "${packages[@]}"; do
    ls -d "$src_dir/${folder[$p]}"*/ >/dev/null 2>&1 || need_fetch=1
done
if [ "$need_fetch" = 1 ]; then
    echo "web deps: fetching Debian sources ($codename)" >&2
    apt-get "${apt_opts[@]}" update
    for p in "${packages[@]}"; do
        ls -d "$src_dir/${folder[$p]}"*/ >/dev/null 2>&1 && continue
        (cd "$src_dir" && apt-get "${apt_opts[@]}" source "$p/$codename" >"$logs/source-$p.log" 2>&1) || {
            echo "web deps: apt-get source $p/$codename failed; see $logs/source-$p.log" >&2
            exit 1
        }
    done
fi
srcof() { ls -d "$src_dir/${folder[$1]}"*/ | head -1; }

# --- builds ------------------------------------------------------------------------------------

# stamp NAME FUNCTION: the file that says NAME was built by FUNCTION as it reads now.
stamp() {
    echo "$prefix/.done-$1-$(declare -f "$2" cmake_lib | sha256sum | cut -c1-12)"
}

# step NAME COMMAND...: runs a build step once (its stamp says it is done), with its log apart.
step() {
    local name="$1"
    shift
    local stamp
    stamp="$(stamp "$name" "$1")"
    [ -f "$stamp" ] && return 0
    echo "web deps: building $name" >&2
    local started=$SECONDS rc
    # The recipe stops at its first failing command. Run from an if or a && it would not (bash
    # then ignores set -e all the way down), so neither this nor its callers are.
    set +e
    (set -e; "$@") >"$logs/$name.log" 2>&1
    rc=$?
    set -e
    if [ "$rc" != 0 ]; then
        echo "web deps: $name failed; the end of $logs/$name.log:" >&2
        tail -30 "$logs/$name.log" >&2
        return 1
    fi
    touch "$stamp"
    echo "web deps: $name built in $((SECONDS - started)) s" >&2
}

cmake_lib() {  # cmake_lib NAME SOURCE_DIR ARGS...
    local name="$1" source="$2"
    shift 2
    rm -rf "$work/$name"
    emcmake cmake -S "$source" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$work/$name" -j "$jobs"
    cmake --install "$work/$name"
}

build_zlib() {
    # zlib's own CMake does not configure under emcmake; its sources build directly.
    local s
    s="$(srcof zlib)"
    rm -rf "$work/zlib" && mkdir -p "$work/zlib"
    (cd "$work/zlib" &&
        for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
            emcc -O2 -DZ_HAVE_UNISTD_H -c "$s/$f.c" -o "$f.o" || exit 1
        done &&
        emar rcs "$prefix/lib/libz.a" ./*.o)
    cp "$s/zlib.h" "$s/zconf.h" "$prefix/include/"
}

build_libpng() {
    # Like zlib, straight from its sources: its CMake's generated-header step cannot see zlib's
    # headers under emcmake. The prebuilt configuration header is the standard full one.
    local s
    s="$(srcof libpng1.6)"
    rm -rf "$work/libpng" && mkdir -p "$work/libpng"
    cp "$s/scripts/pnglibconf.h.prebuilt" "$work/libpng/pnglibconf.h"
    (cd "$work/libpng" &&
        for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
                 pngwio pngwrite pngwtran pngwutil; do
            emcc -O2 -DPNG_ARM_NEON_OPT=0 -I. -I"$s" -I"$prefix/include" -c "$s/$f.c" -o "$f.o" || exit 1
        done &&
        emar rcs "$prefix/lib/libpng16.a" ./*.o)
    cp "$s/png.h" "$s/pngconf.h" "$work/libpng/pnglibconf.h" "$prefix/include/"
    ln -sf libpng16.a "$prefix/lib/libpng.a"
}

build_freetype() {
    # With zlib off, freetype builds its own copy of it whose symbols clash with zlib's: use ours.
    cmake_lib freetype "$(srcof freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2() {
    cmake_lib sdl2 "$(srcof libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_sdl2_image() {
    cmake_lib sdl2_image "$(srcof libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
        -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_sdl2_mixer() {
    cmake_lib sdl2_mixer "$(srcof libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
}

build_sdl2_ttf() {
    cmake_lib sdl2_ttf "$(srcof libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_sqlite() {
    # No binary package ships sqlite3.c; the source package makes the amalgamation.
    local s
    s="$(srcof sqlite3)"
    rm -rf "$work/sqlite" && mkdir -p "$work/sqlite"
    (cd "$work/sqlite" && "$s/configure" --disable-tcl --disable-readline >/dev/null && make -j "$jobs" sqlite3.c) || return 1
    emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_FOREIGN_KEYS=1 \
        -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
    cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"
}

# How many are left to build, for the progress line of ./test and ./run --web.
todo=0
for lib in zlib:build_zlib libpng:build_libpng freetype:build_freetype sdl2:build_sdl2 sdl2_image:build_sdl2_image \
           sdl2_mixer:build_sdl2_mixer sdl2_ttf:build_sdl2_ttf sqlite:build_sqlite; do
    [ -f "$(stamp "${lib%%:*}" "${lib#*:}")" ] || todo=$((todo + 1))
done
echo "web deps: $todo of 8 libraries to build" >&2

# Two independent chains, side by side: SDL2's configure is the long one.
(step sdl2 build_sdl2; step sdl2_image build_sdl2_image; step sdl2_mixer build_sdl2_mixer) &
sdl_chain=$!
(step zlib build_zlib; step libpng build_libpng; step freetype build_freetype; step sqlite build_sqlite) &
other_chain=$!
ok=1
wait "$sdl_chain" || ok=0
wait "$other_chain" || ok=0
if [ "$ok" = 1 ]; then
    step sdl2_ttf build_sdl2_ttf &
    wait $! || ok=0
fi
if [ "$ok" != 1 ]; then
    echo "web deps: a library did not build; fix it and run again (finished ones are kept)" >&2
    exit 1
fi
touch "$prefix/.complete-$whole"
ln -sfn "$key/prefix" "$root/current"
echo "$prefix"

#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian's source packages into
# a prefix cached outside the clone, keyed by the source versions, emscripten's
# version and this script.
#
#   tools/web/build-libs.sh          build (or reuse) the prefix; prints its path last
#   tools/web/build-libs.sh --key    print the cache key only
#   tools/web/build-libs.sh --cached print the prefix if it is built, else fail
#
# The sources come through an APT configuration of our own (deb-src lines beside
# Debian's, lists in the cache): nothing under /etc is changed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${SL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/serpent-legion}"
apt_dir="$cache_root/apt"
jobs="$(nproc 2>/dev/null || echo 2)"

SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 pugixml)

# Our own APT tree: Debian's deb-src lines for the same suites, separate lists and caches.
setup_apt() {
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    local suites="bookworm bookworm-updates" uri="http://deb.debian.org/debian"
    # The release and its updates (the security archive's sources are not on every mirror).
    # Follow the machine's own mirror when it names one for deb lines.
    if [ -r /etc/apt/sources.list.d/debian.sources ]; then
        local u
        u="$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
        [ -n "$u" ] && uri="$u"
    fi
    cat >"$apt_dir/sources.list.d/src.sources" <<EOF
Types: deb-src
URIs: $uri
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    : >"$apt_dir/sources.list"
    cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "root";
EOF
    # Refresh the source lists at most once a day.
    if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -1)" ] ||
        [ "$apt_dir/sources.list.d/src.sources" -nt "$apt_dir/lists/lock" ]; then
        APT_CONFIG="$apt_dir/apt.conf" apt-get -qq update >&2
    fi
}

src_version() {
    APT_CONFIG="$apt_dir/apt.conf" apt-cache showsrc "$1" 2>/dev/null |
        awk '/^Version:/ {print $2}' | sort -V | tail -1
}

compute_key() {
    local parts="" v
    for s in "${SOURCES[@]}"; do
        v="$(src_version "$s")"
        [ -n "$v" ] || { echo "build-libs: no source package $s in Debian's archive" >&2; exit 1; }
        parts+="$s=$v;"
    done
    parts+="emscripten=$(emcc --version | head -1);"
    parts+="script=$(sha256sum "$0" | cut -c1-16)"
    printf '%s' "$parts" | sha256sum | cut -c1-16
}

setup_apt
key="$(compute_key)"
prefix="$cache_root/web-$key"
case "${1:-}" in
--key) echo "$key"; exit 0 ;;
--cached) [ -f "$prefix/.done" ] && { echo "$prefix"; exit 0; }; exit 1 ;;
esac
if [ -f "$prefix/.done" ]; then
    echo "$prefix"
    exit 0
fi

# A build cut short resumes: sources and finished libraries are kept by the key.
work="$cache_root/build-$key"
P="$prefix.partial"
mkdir -p "$work" "$P"/{lib/pkgconfig,include}
log="$work/fetch.log"
echo "build-libs: building into $prefix (logs in $work)" >&2

fetch() {
    # Downloads and unpacks the source package; prints its folder.
    local s="$1" v d
    v="$(src_version "$s")"
    d="$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "${2:-$s}-*" | head -1)"
    [ -n "$d" ] && { echo "$d"; return; }
    (cd "$work" && APT_CONFIG="$apt_dir/apt.conf" apt-get source -qq "$s=$v" >>"$log" 2>&1) ||
        { echo "build-libs: apt-get source $s=$v failed" >&2; tail -20 "$log" >&2; exit 1; }
    find "$work" -maxdepth 1 -mindepth 1 -type d -name "${2:-$s}-*" | head -1
}

# Optimisation comes from the build type: CMAKE_C_FLAGS given on the command line
# would replace the toolchain's and fail every configure check.
EMFLAGS="-O2"
# Each library with its own CMake under emcmake, static, into the prefix.
cm() {
    local src="$1"
    shift
    local b="$src/_web" log stamp
    log="$work/$(basename "$src").log"
    stamp="$P/.built-$(basename "$src")"
    [ -f "$stamp" ] && return 0
    emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" \
        -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF \
        "$@" >>"$log" 2>&1 ||
        { echo "build-libs: configure of $src failed" >&2; tail -40 "$log" >&2; exit 1; }
    cmake --build "$b" -j"$jobs" >>"$log" 2>&1 &&
        cmake --install "$b" >>"$log" 2>&1 ||
        { echo "build-libs: build of $src failed" >&2; tail -40 "$log" >&2; exit 1; }
    touch "$stamp"
    echo "build-libs: built $(basename "$src")" >&2
}

pc() {
    # pkg-config file for a static library that installs none of its own. The
    # libraries go by file path: CMake's pkg-config import drops -L, and "-lSDL2_mixer"
    # would make emcc reach for its downloading port.
    local name="$1" version="$2" libs="$3" requires="$4" cflags='-I${includedir}'
    [ $# -ge 5 ] && cflags="$5"
    cat >"$P/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name (WebAssembly, static)
Version: $version
Requires: $requires
Libs: $libs
Cflags: $cflags
EOF
}

# Sources first (the network part), then the builds, slowest (SDL) started first.
declare -A DIR
for s in "${SOURCES[@]}"; do
    DIR[$s]="$(fetch "$s")"
    echo "build-libs: $s $(src_version "$s")" >&2
done

build_sdl() {
    cm "${DIR[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF
}

build_rest() {
    # zlib: its CMake wants a file the dfsg tarball lacks; the sources compile directly.
    local z="${DIR[zlib]}"
    local log="$work/zlib.log"
    (cd "$z" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
        inffast inflate inftrees trees uncompr zutil; do
        emcc $EMFLAGS -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$f.c" -o "$work/z-$f.o" || exit 1
    done) >>"$log" 2>&1
    emar rcs "$P/lib/libz.a" "$work"/z-*.o
    cp "$z/zlib.h" "$z/zconf.h" "$P/include/"
    pc zlib "$(src_version zlib | sed 's/^[0-9]*://; s/[-+~].*//')" "\${libdir}/libz.a" ""

    cm "${DIR[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include" -DPNG_HARDWARE_OPTIMIZATIONS=OFF

    # With our zlib: without one, freetype compiles its own copy in, twice the symbols.
    cm "${DIR[freetype]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
        -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"

    # sqlite3: the amalgamation, made from Debian's tree with tclsh.
    local q="${DIR[sqlite3]}" log="$work/sqlite3.log"
    (cd "$q" && mkdir -p _web && cd _web && ../configure --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c) \
        >>"$log" 2>&1 || { echo "build-libs: sqlite3 amalgamation failed" >&2; tail -30 "$log" >&2; exit 1; }
    emcc $EMFLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$q/_web/sqlite3.c" \
        -o "$work/sqlite3.o" >>"$log" 2>&1
    emar rcs "$P/lib/libsqlite3.a" "$work/sqlite3.o"
    cp "$q/_web/sqlite3.h" "$P/include/"
    pc sqlite3 "$(src_version sqlite3 | sed 's/[-+~].*//')" "\${libdir}/libsqlite3.a" ""

    cm "${DIR[pugixml]}" -DPUGIXML_BUILD_TESTS=OFF
}

# SDL in its own process group, so a failure elsewhere stops its whole build.
set -m
build_sdl &
sdl_pid=$!
set +m
trap 'kill -- -"$sdl_pid" 2>/dev/null || true' EXIT
build_rest
wait "$sdl_pid" || exit 1

ver() { src_version "$1" | sed 's/^[0-9]*://; s/[-+~].*//'; }
# SDL2's own sdl2.pc is for the shared library: write the static one.
pc sdl2 "$(ver libsdl2)" "\${libdir}/libSDL2.a" "" "-I\${includedir}/SDL2 -I\${includedir}"

cm "${DIR[libsdl2-image]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$P/lib/cmake/SDL2" -DPNG_LIBRARY="$P/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$P/include" \
    -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
pc SDL2_image "$(ver libsdl2-image)" "\${libdir}/libSDL2_image.a \${libdir}/libpng16.a \${libdir}/libz.a" "sdl2"

cm "${DIR[libsdl2-ttf]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$P/lib/cmake/SDL2" -Dfreetype_DIR="$P/lib/cmake/freetype" \
    -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2"
pc SDL2_ttf "$(ver libsdl2-ttf)" "\${libdir}/libSDL2_ttf.a \${libdir}/libfreetype.a" "sdl2"

# The mixer's mp3, ogg and wav decoders are bundled in its source.
cm "${DIR[libsdl2-mixer]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2_DIR="$P/lib/cmake/SDL2"
pc SDL2_mixer "$(ver libsdl2-mixer)" "\${libdir}/libSDL2_mixer.a" "sdl2"

# pugixml installs a pkg-config file naming its own place; write ours.
pc pugixml "$(ver pugixml)" "\${libdir}/libpugixml.a" "" "-I\${includedir}"

# The versions, for the build's own record.
for s in "${SOURCES[@]}"; do echo "$s $(src_version "$s")"; done >"$P/VERSIONS"
touch "$P/.done"
rm -rf "$prefix"
mv "$P" "$prefix"
rm -rf "$work"
# .pc files name the final place.
echo "$prefix"

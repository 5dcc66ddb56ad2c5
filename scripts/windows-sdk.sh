#!/usr/bin/env bash
# Builds, once, everything the Windows x64 build needs that Debian does not ship for
# MinGW-w64: Qt's qtbase (win32-g++), libsodium, libcurl (Schannel) and GoogleTest,
# all from Debian's own source packages, into a cache directory outside the tree.
# A no-op when the cache is complete. Progress is printed per stage.
#
#   TAMBERLO_WINDOWS_SDK   cache directory (default ~/.cache/tamberlo-windows-sdk)
#   TAMBERLO_SDK_JOBS      parallel jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

sdk=${TAMBERLO_WINDOWS_SDK:-$HOME/.cache/tamberlo-windows-sdk}
jobs=${TAMBERLO_SDK_JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
qt_version=6.4.2
started=$(date +%s)

stage() { printf 'windows-sdk: [%s] %s\n' "$(date +%H:%M:%S)" "$*"; }

if [ -f "$sdk/COMPLETE" ]; then
  stage "cache complete at $sdk"
  exit 0
fi

bash scripts/setup.sh
bash scripts/windows-setup.sh

mkdir -p "$sdk"/{src,build,qt,deps}
cat >"$sdk/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple $sdk/qt $sdk/deps)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# --- sources: Debian's source packages through a private apt configuration ---------
apt_dir=$sdk/apt
fetch_source() { # package directory-glob
  local pkg=$1
  if compgen -G "$sdk/src/$2" >/dev/null; then return; fi
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
  cat >"$apt_dir/sources.list.d/debian-src.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  if [ ! -f "$apt_dir/updated" ]; then
    apt-get "${opts[@]}" update -qq
    touch "$apt_dir/updated"
  fi
  (cd "$sdk/src" && apt-get "${opts[@]}" source -qq "$pkg" >/dev/null)
}

stage "sources: qt6-base, libsodium, curl, cpp-httplib"
fetch_source qt6-base 'qt6-base-*/'
fetch_source libsodium 'libsodium-*/'
fetch_source curl 'curl-*/'
fetch_source cpp-httplib 'cpp-httplib-*/'
qt_src=$(ls -d "$sdk"/src/qt6-base-*/ | head -n1)
sodium_src=$(ls -d "$sdk"/src/libsodium-*/ | head -n1)
curl_src=$(ls -d "$sdk"/src/curl-*/ | head -n1)
httplib_src=$(ls -d "$sdk"/src/cpp-httplib-*/ | head -n1)

# --- Qt ------------------------------------------------------------------------------
if [ ! -f "$sdk/qt/.done" ]; then
  stage "qtbase $qt_version for win32-g++ (the longest stage: about 40 min on 2 cores)"
  # A build that was interrupted goes on where it stopped.
  if [ ! -f "$sdk/build/qt/build.ninja" ]; then
    rm -rf "$sdk/build/qt" && mkdir -p "$sdk/build/qt"
    (cd "$sdk/build/qt" && "$qt_src/configure" -prefix "$sdk/qt" \
    -xplatform win32-g++ -device-option CROSS_COMPILE=$triple- -qt-host-path /usr \
    -release -shared -nomake tests -nomake examples -opengl no -no-dbus -no-icu -no-openssl \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
    -no-feature-sql -no-feature-printsupport -no-feature-tabletevent -no-feature-network \
    -- -G Ninja -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/toolchain.cmake" >"$sdk/build/qt-configure.log" 2>&1) ||
    { tail -n 40 "$sdk/build/qt-configure.log"; rm -f "$sdk/build/qt/build.ninja"; exit 1; }
  fi
  cmake --build "$sdk/build/qt" --parallel "$jobs" >"$sdk/build/qt-build.log" 2>&1 ||
    { tail -n 40 "$sdk/build/qt-build.log"; exit 1; }
  cmake --install "$sdk/build/qt" >/dev/null
  rm -rf "$sdk/build/qt"
  touch "$sdk/qt/.done"
fi

# --- libsodium -----------------------------------------------------------------------
# Linked statically: its fortified calls need libssp, of which libtool finds no
# shared form to record in a DLL, so a shared build silently comes out static
# only. The programs link libssp themselves (pkg-config below).
if [ ! -f "$sdk/deps/.sodium-done" ]; then
  stage "libsodium"
  rm -rf "$sdk/build/sodium" && cp -a "$sodium_src" "$sdk/build/sodium"
  (cd "$sdk/build/sodium" && ./autogen.sh -s >/dev/null 2>&1 &&
    ./configure --host=$triple --prefix="$sdk/deps" --enable-static --disable-shared \
      CC=$triple-gcc-posix LIBS=-lssp >/dev/null &&
    make -j"$jobs" >/dev/null 2>&1 && make install >/dev/null) >"$sdk/build/sodium.log" 2>&1 ||
    { tail -n 40 "$sdk/build/sodium.log"; exit 1; }
  # A static libsodium: its headers must not import from a DLL.
  sed -i -e 's|^Cflags: \(.*\)|Cflags: \1 -DSODIUM_STATIC|' -e 's|^Libs: \(.*\)|Libs: \1 -lssp|' \
    "$sdk/deps/lib/pkgconfig/libsodium.pc"
  rm -rf "$sdk/build/sodium"
  touch "$sdk/deps/.sodium-done"
fi

# --- libcurl with Schannel -------------------------------------------------------------
if [ ! -f "$sdk/deps/.curl-done" ]; then
  stage "libcurl (Schannel)"
  rm -rf "$sdk/build/curl" && mkdir -p "$sdk/build/curl"
  (cmake -S "$curl_src" -B "$sdk/build/curl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$sdk/deps" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_USE_SCHANNEL=ON \
    -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF \
    -DUSE_NGHTTP2=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_UNICODE=ON \
    -DCURL_DISABLE_LDAP=ON &&
    cmake --build "$sdk/build/curl" --parallel "$jobs" && cmake --install "$sdk/build/curl") \
    >"$sdk/build/curl.log" 2>&1 || { tail -n 40 "$sdk/build/curl.log"; exit 1; }
  rm -rf "$sdk/build/curl"
  touch "$sdk/deps/.curl-done"
fi

# --- GoogleTest ------------------------------------------------------------------------
if [ ! -f "$sdk/deps/.gtest-done" ]; then
  stage "GoogleTest"
  rm -rf "$sdk/build/gtest" && mkdir -p "$sdk/build/gtest"
  (cmake -S /usr/src/googletest -B "$sdk/build/gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$sdk/deps" \
    -Dgtest_disable_pthreads=OFF &&
    cmake --build "$sdk/build/gtest" --parallel "$jobs" && cmake --install "$sdk/build/gtest") \
    >"$sdk/build/gtest.log" 2>&1 || { tail -n 40 "$sdk/build/gtest.log"; exit 1; }
  rm -rf "$sdk/build/gtest"
  touch "$sdk/deps/.gtest-done"
fi

# --- Qt's Chinese translation ----------------------------------------------------------
# Data, the same for every system: the build machine's copy of the same Qt
# version, where the tests' Qt looks for it (the ZIP carries its own).
if [ ! -f "$sdk/qt/translations/qtbase_zh_CN.qm" ]; then
  stage "Qt translation"
  mkdir -p "$sdk/qt/translations"
  cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$sdk/qt/translations/"
fi

# --- cpp-httplib (the tests' HTTP server) ------------------------------------------------
# Debian's package ships the header split from a compiled library; the source
# package has the whole single header, which the cross build compiles itself.
if [ ! -f "$sdk/deps/.httplib-done" ]; then
  stage "cpp-httplib"
  mkdir -p "$sdk/deps/include/httplib"
  cp "$httplib_src/httplib.h" "$sdk/deps/include/httplib/httplib.h"
  touch "$sdk/deps/.httplib-done"
fi

{
  echo "qtbase $(basename "$qt_src")"
  echo "libsodium $(basename "$sodium_src")"
  echo "curl $(basename "$curl_src")"
  echo "cpp-httplib $(basename "$httplib_src")"
  echo "googletest $(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)"
  echo "mingw-w64 $($triple-g++-posix -dumpfullversion)"
  echo "wine $(dpkg-query -W -f='${Version}' wine64)"
} >"$sdk/VERSIONS"
touch "$sdk/COMPLETE"
stage "done in $(($(date +%s) - started)) s; versions in $sdk/VERSIONS"

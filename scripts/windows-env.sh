# Shared by the Windows scripts (sourced): where the SDK cache, the builds
# and Wine live, and how the cross build is configured.
#
#   TAMBERLO_WINDOWS_SDK    SDK cache (default ~/.cache/tamberlo-windows-sdk)
#   TAMBERLO_BUILD          host build, whose generators and signing tool are used (default build)
#   TAMBERLO_WINDOWS_BUILD  cross build (default build-windows)

root=$(pwd)
# Compiler cache keys relative to the checkout, so another checkout reuses them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=1
sdk=${TAMBERLO_WINDOWS_SDK:-$HOME/.cache/tamberlo-windows-sdk}
host_build=${TAMBERLO_BUILD:-build}
win_build=${TAMBERLO_WINDOWS_BUILD:-build-windows}
triple=x86_64-w64-mingw32
wine=/usr/lib/wine/wine64
mingw_runtime_dirs=("$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")"
  "/usr/$triple/lib")

# The host build: the picture generators and the signing tool the cross build runs.
build_host_tools() {
  cmake -S . -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    ${TAMBERLO_CMAKE_ARGS:-} >/dev/null
  cmake --build "$host_build" --target assetgen skorrin_assetgen tamberlo-sign demoserver
}

configure_windows() {
  # pkg-config finds the SDK's libcurl and libsodium, and nothing of the host's.
  PKG_CONFIG_LIBDIR="$sdk/deps/lib/pkgconfig" PKG_CONFIG_PATH="" \
    cmake -S . -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/toolchain.cmake" \
    -DCMAKE_PREFIX_PATH="$sdk/qt;$sdk/deps" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTAMBERLO_HOST_BUILD="$root/$host_build" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-emulator.sh" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    ${TAMBERLO_WINDOWS_CMAKE_ARGS:-} >/dev/null
}

# The DLLs the given Windows programs and libraries load, found in the SDK or
# the MinGW run time (the system's own DLLs are not among them), recursively.
runtime_dlls() {
  local -A seen=()
  local queue=("$@") file name dir
  while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r name; do
      [ -n "${seen[$name]:-}" ] && continue
      seen[$name]=1
      for dir in "$sdk/qt/bin" "$sdk/deps/bin" "${mingw_runtime_dirs[@]}"; do
        if [ -f "$dir/$name" ]; then
          echo "$dir/$name"
          queue+=("$dir/$name")
          break
        fi
      done
    done < <($triple-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
}

# The libcurl DLL of the SDK, whatever its build named it.
sdk_curl_dll() {
  ls "$sdk"/deps/bin/libcurl*.dll | head -n 1
}

# Wine in a prefix of its own under the cross build, quiet, finding the SDK's
# and MinGW's DLLs; Windows sees / as drive Z:. (libcurl is not among them:
# the programs load it from their own folder only, where the build puts it.)
setup_wine() {
  export WINEPREFIX="$root/$win_build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  local dirs=("$sdk/qt/bin" "$sdk/deps/bin" "${mingw_runtime_dirs[@]}") d path=""
  for d in "${dirs[@]}"; do path+="Z:${d//\//\\};"; done
  export WINEPATH="$path"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w || true
  fi
}

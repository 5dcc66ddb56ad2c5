#!/usr/bin/env bash
# Builds Norvask.exe, Update.exe and tool\b12.exe for Windows x64 with MinGW-w64
# and packs their run directory as out/windows/Tamberlo-<version>-win64.zip:
# the programs, the Qt and MinGW run-time DLLs with the plugins they load,
# libcurl-4.dll, libsodium, the Qt translations, the UI pictures, the text
# files and deployment.ini. Builds the SDK cache first when it is missing
# (scripts/windows-sdk.sh, once, about 40 minutes on 2 cores).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh

stage() { printf 'windows-build: %s\n' "$*"; }

if [ ! -f "$sdk/COMPLETE" ]; then
  stage "no SDK cache at $sdk: building it (once)"
  bash scripts/windows-sdk.sh
fi
bash scripts/setup.sh
bash scripts/windows-setup.sh

stage "host tools ($host_build)"
build_host_tools
stage "cross build ($win_build)"
configure_windows
cmake --build "$win_build" --target norvask update skorrin

version=$(sed -n 's/^project(Tamberlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
run="$win_build/zip/Tamberlo-$version-win64"
rm -rf "$win_build/zip"
cmake --install "$win_build" --prefix "$run" >/dev/null

stage "run-time files"
plugins=(platforms/qwindows.dll imageformats/qgif.dll imageformats/qjpeg.dll imageformats/qico.dll)
for p in "${plugins[@]}"; do
  mkdir -p "$run/$(dirname "$p")"
  cp "$sdk/qt/plugins/$p" "$run/$p"
done
cp "$(sdk_curl_dll)" "$run/libcurl-4.dll"
mapfile -t dlls < <(runtime_dlls "$run"/*.exe "$run"/tool/*.exe "$run/libcurl-4.dll" \
  "${plugins[@]/#/$run/}" | sort -u)
for dll in "${dlls[@]}"; do
  cp "$dll" "$run/"
done
# Windows looks for a program's DLLs beside it: the tools in tool\ get their
# own copies, and qt.conf points their Qt at the run directory's plugins and
# translations.
for dll in "${dlls[@]}"; do
  cp "$dll" "$run/tool/"
done
printf '[Paths]\nPrefix = ..\nPlugins = .\nTranslations = translations\n' >"$run/tool/qt.conf"
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$run/qt.conf"
mkdir -p "$run/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$run/translations/"
# What users get carries no debugging information (a quarter of the size).
find "$run" \( -name '*.exe' -o -name '*.dll' \) -exec $triple-strip --strip-unneeded {} +

mkdir -p out/windows
zip_file="out/windows/Tamberlo-$version-win64.zip"
rm -f "$zip_file"
(cd "$win_build/zip" && zip -qr -9 "$root/$zip_file" "Tamberlo-$version-win64")
stage "$zip_file ($(du -h "$zip_file" | cut -f1), $(find "$run" -type f | wc -l) files)"

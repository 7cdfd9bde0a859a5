#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, and only those missing.
# Safe to run again; works as root (as CI runs) or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  zlib1g-dev libjpeg62-turbo-dev libpng-dev libgif-dev
  libpugixml-dev libeigen3-dev libpolyclipping-dev nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev
  libxlsxwriter-dev # the spreadsheet export writes its workbooks with it
  libgtest-dev libgmock-dev libbenchmark-dev
  libgeos-dev # the clipping benchmark's yardstick, a common geometry engine
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
  xvfb xauth
  libxcb1-dev # the window tests size a window at the X server as a window manager does
  shared-mime-info desktop-file-utils # the caches the program refreshes after registering its files
  libcgal-dev libspnav-dev libcpp-httplib-dev libhowardhinnant-date-dev
  tzdata # the zone files the date/tz library reads
  libsecret-1-dev unixodbc-dev libicu-dev fonts-dejavu-core
  libfreetype-dev libfontconfig-dev fonts-liberation2
  clang-format clang-tidy
  universal-ctags # scripts/long-functions.sh finds the functions' definitions with it
  lld # the ci build links with it: about 40 % less processor time per test program than ld
  clang libclang-rt-14-dev # the fuzz preset: clang and its libFuzzer
  locales
  python3-meshio python3-numpy python3-ezdxf python3-gmsh assimp-utils # independent readers of the exported files
  python3-openpyxl # an independent reader of the written workbooks
)

# One query for all the packages: asking dpkg once per package costs seconds on every run.
declare -A installed=()
while read -r name status; do
  [ "$status" = "installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number-text tests run under a locale with a decimal comma (they compile one themselves, more
# slowly, when it is missing).
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "Generating the locale de_DE.UTF-8" >&2
  "${sudo[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  "${sudo[@]}" locale-gen >/dev/null
fi

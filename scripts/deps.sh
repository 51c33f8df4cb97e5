#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Cellarion need.
# Usage: scripts/deps.sh [windows|wine|fuzz|bench]   (as root it runs apt-get; otherwise it prints
# the commands to run). With windows it adds the cross compiler of the Windows build; with wine,
# also what running and testing that build needs: 32-bit Wine, the Japanese locale's definitions
# and the English OCR that its end-to-end run reads texts with; with fuzz, clang and its
# libFuzzer; with bench, Golly (its bgolly is the peer of scripts/bench-vs-golly.sh), what
# that script writes its fields and builds earlier commits with, and valgrind and binutils for
# scripts/step-costs.sh.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev libfontconfig-dev
  fonts-ipafont-gothic
  xvfb xauth xdotool imagemagick x11-utils openbox wmctrl xclip tesseract-ocr tesseract-ocr-jpn
  sway grim wtype jq wl-clipboard qt6-wayland libwayland-dev gdb
  desktop-file-utils appstream dpkg-dev lintian
)

windows_packages=(g++-mingw-w64-i686 googletest)
wine_packages=(wine wine32:i386 fonts-wine locales tesseract-ocr-eng)
fuzz_packages=(clang-14 libclang-rt-14-dev)
bench_packages=(golly python3 git valgrind binutils)
case "${1:-}" in
  windows) packages+=("${windows_packages[@]}") ;;
  wine) packages+=("${windows_packages[@]}" "${wine_packages[@]}") ;;
  fuzz) packages+=("${fuzz_packages[@]}") ;;
  bench) packages+=("${bench_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Wine's 32-bit part comes from Debian's i386 architecture, which dpkg must know of before
# apt-get update can list its packages.
add_i386=
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  add_i386=yes
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Cellarion needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  [ -z "$add_i386" ] || echo "  sudo dpkg --add-architecture i386" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
[ -z "$add_i386" ] || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"

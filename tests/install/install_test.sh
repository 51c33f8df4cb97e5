#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop needs of it: the program, a
# valid desktop entry, the glider icon at each size, valid AppStream metadata, and that the
# installed program starts.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$1 source=$2 version=$3
app_id=io.github.cellarion.Cellarion

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || abort "cmake --install"

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
manpage=$prefix/share/man/man6/cellarion.6.gz
icons=$prefix/share/icons/hicolor
png_sizes=(32 48 64 128 256)

check_files_present() {
  local f
  for f in "$prefix/bin/cellarion" "$desktop" "$metainfo" "$icons/scalable/apps/$app_id.svg" \
    "$manpage" "$prefix/share/doc/cellarion/copyright"; do
    [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
  done
  [ -x "$prefix/bin/cellarion" ] || fail "bin/cellarion is not executable"
}

check_desktop_entry() {
  [ -f "$desktop" ] || return
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
  grep -qx 'Exec=cellarion' "$desktop" || fail "the desktop entry does not start bin/cellarion"
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
}

# Software centres show the README's screenshots, from the repository's docs/ folder.
check_screenshots() {
  local images image
  mapfile -t images < <(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's/<[^>]*>//g')
  [ "${#images[@]}" -gt 0 ] || fail "the metadata has no screenshot"
  for image in "${images[@]}"; do
    if [[ $image != https://*/docs/*.png ]] || [ ! -f "$source/docs/${image##*/}" ]; then
      fail "the screenshot $image is none of the README's in docs/"
    fi
  done
}

check_metainfo() {
  [ -f "$metainfo" ] || return
  appstreamcli validate --no-net --pedantic "$metainfo" ||
    fail "appstreamcli rejects $app_id.metainfo.xml"
  grep -q "<id>$app_id</id>" "$metainfo" || fail "the metadata's id is not $app_id"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch the installed desktop entry"
  grep -q '<url type="homepage">https://' "$metainfo" || fail "the metadata has no homepage"
  check_screenshots
  # The newest release comes first; it must be the version being installed.
  local newest
  newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
  [ "$newest" = "$version" ] || fail "the metadata's newest release is '$newest', not $version"
}

# Checks the glider's layout at the image's own size: for each cell of the 3 x 3 grid, a disc's
# centre is white and the middle of its outline dark, an empty cell is clear.
check_glider() {
  local png=$1 size=$2 grid=(".X." "X.." "XXX") row col pixels
  # One line "red green blue alpha" per pixel, row by row.
  mapfile -t pixels < <(convert "$png" -depth 8 rgba:- | od -An -v -tu1 -w4)
  for row in 0 1 2; do
    for col in 0 1 2; do
      # The cell's centre is at 6 + 10 * col of 32 pixels, the ring's middle 3.875 to the right;
      # in units of 1/64000 of the image they scale with it exactly.
      local x=$((size * (12 + 20 * col) * 1000)) y=$((size * (12 + 20 * row) * 1000))
      local ring=$(((x + size * 7750) / 64000))
      local centre outline where="$size px icon, cell ($col, $row)"
      read -r -a centre <<<"${pixels[y / 64000 * size + x / 64000]}"
      read -r -a outline <<<"${pixels[y / 64000 * size + ring]}"
      if [ "${grid[row]:col:1}" = X ]; then
        [ "${centre[*]}" = "255 255 255 255" ] ||
          fail "$where: the centre is ${centre[*]}, not white"
        if [ "${outline[0]}" -ge 96 ] || [ "${outline[3]}" -le 128 ]; then
          fail "$where: the outline is ${outline[*]}, not black"
        fi
      else
        [ "${centre[3]}" -eq 0 ] || fail "$where: the empty cell is ${centre[*]}, not clear"
      fi
    done
  done
}

check_icons() {
  local size png
  for size in "${png_sizes[@]}"; do
    png=$icons/${size}x${size}/apps/$app_id.png
    [ -f "$png" ] || { fail "not installed: the ${size} px icon"; continue; }
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] ||
      fail "the ${size}x${size} icon is $(identify -format '%m %wx%h' "$png")"
    check_glider "$png" "$size"
  done
  local svg=$icons/scalable/apps/$app_id.svg
  # ImageMagick reads SVG only with its optional coders, so the root element is checked instead.
  local root='^<svg xmlns="http://www.w3.org/2000/svg" .*viewBox="0 0 32 32">$'
  [ ! -f "$svg" ] || grep -q "$root" "$svg" ||
    fail "the scalable icon is not an SVG on the 32 px grid"
  # The desktop shows the program's own icon at its own size, pixel for pixel.
  cmp -s <(convert "$source/app/cellarion.ico" -depth 8 rgba:-) \
    <(convert "$icons/32x32/apps/$app_id.png" -depth 8 rgba:-) ||
    fail "the 32x32 icon's pixels differ from app/cellarion.ico"
}

check_program_starts() {
  [ -x "$prefix/bin/cellarion" ] || return
  QT_QPA_PLATFORM=offscreen "$prefix/bin/cellarion" &
  local pid=$!
  sleep 2
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    fail "the installed program ended at start with status $?"
  fi
}

check_files_present
check_desktop_entry
check_metainfo
check_icons
check_program_starts
finish

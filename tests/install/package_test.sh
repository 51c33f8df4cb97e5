#!/usr/bin/env bash
# Builds the Debian package of a build and checks its control fields and its contents: the
# computed library dependencies with the added run-time ones, the recommended Wayland plugin,
# exactly the installed files with the program in /usr/games, a changelog of this version, and
# that lintian finds no error and no warning in it.
# Usage: package_test.sh BUILD_DIR VERSION
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$1 version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; abort "cpack -G DEB"; }
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  abort "cpack made ${debs[*]}"
fi
deb=${debs[0]}

check_name() {
  [ "$(basename "$deb")" = "cellarion_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "the package file is $(basename "$deb")"
}

check_control() {
  local field expected
  while read -r field expected; do
    [ "$(dpkg-deb -f "$deb" "$field")" = "$expected" ] ||
      fail "$field is '$(dpkg-deb -f "$deb" "$field")', not '$expected'"
  done <<EOT
Package cellarion
Version $version
Architecture $(dpkg --print-architecture)
Section games
EOT
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package has no maintainer"
  [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "the package has no description"
}

check_depends() {
  local depends package
  depends=$(dpkg-deb -f "$deb" Depends)
  # The libraries come from dpkg-shlibdeps; the platform plugins and the font are added.
  for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins \
    fonts-ipafont-gothic; do
    [[ ", $depends," =~ ", $package"[\ ,] ]] || fail "Depends lacks $package: $depends"
  done
  [[ $depends =~ libqt6widgets6\ \(\>=\ [0-9] ]] ||
    fail "Depends gives no computed version for libqt6widgets6: $depends"
  [ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] ||
    fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)', not qt6-wayland"
}

# The package holds what `cmake --install` puts under /usr, no more and no less, except that the
# program stands in /usr/games instead of /usr/bin.
check_contents() {
  cmake --install "$build" --prefix "$work/install/usr" >/dev/null || fail "cmake --install"
  diff <(cd "$work/install" && find . -type f | sed 's|^\./usr/bin/cellarion$|./usr/games/cellarion|' | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) ||
    fail "the package's files differ from the installed ones"
}

check_changelog() {
  local seen
  dpkg-deb -x "$deb" "$work/root"
  seen=$(zcat "$work/root/usr/share/doc/cellarion/changelog.gz" | dpkg-parsechangelog -l - -S Version) ||
    { fail "the package's changelog cannot be read"; return; }
  [ "$seen" = "$version" ] || fail "the changelog's newest entry is $seen, not $version"
}

check_lintian() {
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian reports errors or warnings"; }
}

check_name
check_control
check_depends
check_contents
check_changelog
check_lintian
finish

#!/usr/bin/env bash
# The Debian package as a user gets it: built by scripts/package.sh, unpacked into a temporary
# root, its desktop entry and metainfo checked by the desktop's own validators, and the two
# programs run from there.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

SOURCE_DIR="$1"
BUILD_DIR="$2"
APP_ID=pt.lumedra.Lumedra
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

deb="$(LUMEDRA_PACKAGE_DIR="$BUILD_DIR/package-test" "$SOURCE_DIR/scripts/package.sh" "$BUILD_DIR")"
[[ -f "$deb" ]] || fail "package.sh printed '$deb', which is no file"
echo "package: $deb"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* ]] || fail "the dependencies were not computed from the programs"
[[ "$depends" == *qt6-qpa-plugins* ]] || fail "the platform plugin is not a dependency"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/lumedra usr/bin/lumedra-cli \
         "usr/share/applications/$APP_ID.desktop" "usr/share/metainfo/$APP_ID.metainfo.xml"; do
  [[ -e "$root/$f" ]] || fail "$f is not in the package"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || fail "$icon is not a PNG"
done

desktop-file-validate "$root/usr/share/applications/$APP_ID.desktop"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$APP_ID.metainfo.xml"
grep -q "<caption>" "$root/usr/share/metainfo/$APP_ID.metainfo.xml" || fail "the screenshots have no captions"

version="$("$root/usr/bin/lumedra-cli" --version)"
echo "lumedra-cli --version: $version"
[[ -n "$version" ]] || fail "lumedra-cli printed no version"

# An installer hook answers without a window: no display is there to open one.
home="$work/home"
mkdir -p "$home"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" \
  timeout 30 "$root/usr/bin/lumedra" --veloapp-install || fail "lumedra --veloapp-install did not exit 0"
grep -q "buildinfo.version" "$home/config/Lumedra/Lumedra.conf" || fail "the hook did not record the build"
echo "package: ok"

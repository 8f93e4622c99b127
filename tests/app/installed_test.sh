#!/usr/bin/env bash
# The program as installed: "install" checks `cmake --install` into a scratch prefix, "package"
# builds the Debian package with cpack and unpacks it into a scratch root. Both then start the
# installed program with a scratch HOME.
#   installed_test.sh install|package BUILD_DIR SCRATCH_DIR VERSION
set -euo pipefail
mode=$1 build=$2 scratch=$3 version=$4
id=io.github.numoria.Numoria
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ "$mode" = install ]; then
  prefix=$scratch/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
else
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >/dev/null
  deb=$scratch/pkg/numoria_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || fail "no $deb"
  for field in Package Version Section Maintainer Description Depends; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has no $field"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = math ] || fail "section is not math"
  depends=$(dpkg-deb -f "$deb" Depends)
  for dep in libqt6core6 libqt6widgets6 libqt6gui6 libc6 qt6-qpa-plugins fonts-liberation; do
    [[ $depends == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
  done
  dpkg -x "$deb" "$scratch/root"
  prefix=$scratch/root/usr
fi

for f in bin/numoria lib/numoria/numoria-window.so share/numoria/simple.tab \
  share/numoria/hebrew.tab share/numoria/NUMORIA.HLP share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/doc/numoria/LICENSE; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$png" ] || fail "not installed: $png"
done
# The help file says the version the build was made with.
grep -q "Numoria $version\." "$prefix/share/numoria/NUMORIA.HLP" || fail "NUMORIA.HLP lacks Numoria $version"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# First start with a scratch HOME: the data folder is made and given the samples; a table the
# user has already, in any letter case, stays as it is.
export HOME=$scratch/home
unset XDG_DATA_HOME XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
data=$HOME/.local/share/numoria
mkdir -p "$data"
printf 'Mine.\r\na=100\r\n' >"$data/English.TAB"

"$prefix/bin/numoria" 2>"$scratch/window.err" &
window=$!
for _ in $(seq 100); do
  [ -f "$data/simple.tab" ] && [ -f "$data/NUMORIA.HLP" ] && break
  sleep 0.1
done
sleep 1
kill -0 "$window" 2>/dev/null || { cat "$scratch/window.err" >&2; fail "the window did not stay up"; }
kill "$window"
wait "$window" 2>/dev/null || true
for t in simple.tab hebrew.tab greek.tab NUMORIA.HLP; do
  cmp -s "$prefix/share/numoria/$t" "$data/$t" || fail "$t not copied into $data"
done
[ ! -e "$data/english.tab" ] || fail "english.tab copied beside English.TAB"
[ "$(cat "$data/English.TAB")" = "$(printf 'Mine.\r\na=100\r')" ] || fail "English.TAB changed"

# The command line of the installed program works in the data folder.
out=$("$prefix/bin/numoria" --add --table simple word)
[ "$out" = "1 entry added to simple.wdb" ] || fail "--add said: $out"
[ "$(cat "$data/simple.wdb")" = "$(printf '00060=word\r')" ] || fail "simple.wdb: $(cat "$data/simple.wdb")"
[ "$("$prefix/bin/numoria" --eval --table english a)" = 100 ] || fail "--eval did not use English.TAB"
[ "$("$prefix/bin/numoria" --version)" = "numoria $version" ] || fail "--version"
echo "ok: $mode"

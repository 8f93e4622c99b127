#!/usr/bin/env bash
# The program as installed: "install" checks `cmake --install` into a scratch prefix, "package"
# builds the Debian package with cpack and unpacks it into a scratch root. Both then start the
# installed program's window with a scratch HOME under Xvfb and type into it with xdotool.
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

for f in bin/numoria lib/numoria/numoria-window.so lib/numoria/numoria-cli.so \
  share/numoria/samples/simple.tab share/numoria/samples/hebrew.tab share/numoria/NUMORIA.HLP share/applications/$id.desktop \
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

# The window of the installed program, under a display of its own: typing needs one.
command -v Xvfb >/dev/null || fail "Xvfb is needed to type into the window (Debian package xvfb)"
command -v xdotool >/dev/null || fail "xdotool is needed to type into the window (Debian package xdotool)"
# At the end the server and a window still running are ended (only this shell's own jobs).
cleanup() {
  local live
  mapfile -t live < <(jobs -p)
  [ ${#live[@]} -eq 0 ] || kill "${live[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
# -displayfd: the server takes a free display and says which.
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$scratch/display" 2>"$scratch/xvfb.err" &
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.err" >&2; fail "Xvfb did not start"; }
DISPLAY=:$(tr -d '\n' <"$scratch/display")
export DISPLAY QT_QPA_PLATFORM=xcb

# A scratch HOME with nothing in it but the settings, Auto Add on: the program makes the data
# folder and gives it the samples.
export HOME=$scratch/home
unset XDG_DATA_HOME XDG_CONFIG_HOME WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" "$HOME/.config" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[Options]\r\nAdd Word on Calc=1\r\n' >"$HOME/.config/numoria.INI"
data=$HOME/.local/share/numoria

# Starts the installed window; $window is its process, $shown its X window once it shows the
# table.
start_window() {
  "$prefix/bin/numoria" >/dev/null 2>>"$scratch/window.err" &
  window=$!
  shown=$(timeout 10 xdotool search --sync --onlyvisible --name '^Numoria \[simple\.tab\]' |
    head -1) || true
  [ -n "$shown" ] || { cat "$scratch/window.err" >&2; fail "the installed window did not show simple.tab"; }
}
# Waits at most 10 s for the window's process to end.
wait_window() {
  for _ in $(seq 200); do
    kill -0 "$window" 2>/dev/null || break
    sleep 0.05
  done
  ! kill -0 "$window" 2>/dev/null || fail "the window did not close"
  wait "$window" || fail "the window ended with status $?: $(cat "$scratch/window.err")"
}

start_window
for t in simple.tab hebrew.tab greek.tab english.tab; do
  cmp -s "$prefix/share/numoria/samples/$t" "$data/$t" || fail "$t not copied into $data"
done
# The window's own icon, for task bars that read it from the window.
icon=$(xprop -id "$shown" _NET_WM_ICON)
[[ $icon == *"Icon (32 x 32)"* && $icon == *"Icon (48 x 48)"* ]] || fail "no window icon: ${icon:0:80}"
# Help is program data: read where it is installed, never copied.
[ ! -e "$data/NUMORIA.HLP" ] || fail "NUMORIA.HLP copied into $data"
# A word typed with Auto Add goes into the list; the close saves it.
xdotool windowfocus --sync "$shown" || fail "the window took no focus"
xdotool type --delay 20 love
xdotool key Return
# File, Exit, once the menu shows: a second visible window of the program.
visible() { xdotool search --onlyvisible --classname '^numoria$' 2>/dev/null | wc -l; }
xdotool key alt+f
for _ in $(seq 100); do
  [ "$(visible)" -ge 2 ] && break
  sleep 0.05
done
[ "$(visible)" -ge 2 ] || fail "the File menu did not open"
xdotool key x
wait_window
[ "$(cat "$data/simple.wdb")" = "$(printf '00054=love\r')" ] || fail "simple.wdb: $(cat "$data/simple.wdb" 2>&1)"

# A later start places only a sample not offered before (one an upgrade adds): a deleted
# sample stays deleted, a table the user has, in any letter case, stays as it is.
rm "$data/english.tab"
printf 'Mine.\r\na=100\r\n' >"$data/English.TAB"
printf 'Mine.\r\na=1\r\n' >"$data/hebrew.tab"
rm "$data/greek.tab"
cp "$prefix/share/numoria/samples/simple.tab" "$prefix/share/numoria/samples/added.tab"
start_window
kill "$window"
wait_window
rm "$prefix/share/numoria/samples/added.tab"
[ ! -e "$data/greek.tab" ] || fail "the deleted greek.tab came back"
cmp -s "$prefix/share/numoria/samples/simple.tab" "$data/added.tab" || fail "the new added.tab not placed"
[ ! -e "$data/english.tab" ] || fail "english.tab copied beside English.TAB"
[ "$(cat "$data/English.TAB")" = "$(printf 'Mine.\r\na=100\r')" ] || fail "English.TAB changed"
[ "$(cat "$data/hebrew.tab")" = "$(printf 'Mine.\r\na=1\r')" ] || fail "hebrew.tab overwritten"

# The command line of the installed program works in the data folder.
out=$("$prefix/bin/numoria" --add --table simple word)
[ "$out" = "1 entry added to simple.wdb" ] || fail "--add said: $out"
[ "$(cat "$data/simple.wdb")" = "$(printf '00054=love\r\n00060=word\r')" ] || fail "simple.wdb: $(cat "$data/simple.wdb")"
[ "$("$prefix/bin/numoria" --eval --table english a)" = 100 ] || fail "--eval did not use English.TAB"
[ "$("$prefix/bin/numoria" --version)" = "numoria $version" ] || fail "--version"

# A data folder that cannot be made is said in the window too, not on stderr alone.
printf 'a file' >"$scratch/blocker"
: >"$scratch/window.err"
XDG_DATA_HOME=$scratch/blocker "$prefix/bin/numoria" >/dev/null 2>>"$scratch/window.err" &
window=$!
# The cause first, the error box, before the window's own warning that there are no tables.
error=$(timeout 10 xdotool search --sync --onlyvisible --name '^Numoria$' | head -1) || true
[ -n "$error" ] || fail "no error box: $(cat "$scratch/window.err")"
xdotool windowfocus --sync "$error"
xdotool key Return
warning=$(timeout 10 xdotool search --sync --onlyvisible --name '^Warning$' | head -1) || true
kill -KILL "$window"
wait "$window" 2>/dev/null || true
grep -q "Cannot create file $scratch/blocker/numoria" "$scratch/window.err" ||
  fail "no message on stderr: $(cat "$scratch/window.err")"
[ -n "$warning" ] || fail "no warning of no tables after the error box"

# A HOME that is not UTF-8 (Latin-1 "jos\xe9") is the folder its bytes name, not the one
# its decoding would: the samples and the lock go there, the settings are read from there.
export HOME=$scratch/jos$'\xe9'
data=$HOME/.local/share/numoria
: >"$scratch/window.err"
start_window
[ -e "$data/.numoria.lock" ] || fail "the running window holds no lock in $data"
kill "$window"
wait_window
cmp -s "$prefix/share/numoria/samples/simple.tab" "$data/simple.tab" ||
  fail "simple.tab not placed in $data"
[ ! -e "$scratch/jos"$'\xef\xbf\xbd' ] || fail "a folder made under the decoded HOME"
printf 'Mine.\r\na=7\r\n' >"$data/mine.tab"
mkdir -p "$HOME/.config"
printf '[Tables]\r\nLast Table=mine.tab\r\n' >"$HOME/.config/numoria.INI"
[ "$("$prefix/bin/numoria" --eval a)" = 7 ] || fail "--eval did not read $HOME/.config/numoria.INI"

# Installed to ~/.local, as the README's line does, the installed folder is the data folder
# itself: an install again and an uninstall leave the user's tables as they are.
if [ "$mode" = install ]; then
  export HOME=$scratch/local-home
  unset XDG_DATA_HOME XDG_CONFIG_HOME
  prefix=$HOME/.local
  data=$prefix/share/numoria
  cmake --install "$build" --prefix "$prefix" >/dev/null
  start_window
  kill "$window"
  wait_window
  cmp -s "$data/samples/simple.tab" "$data/simple.tab" || fail "simple.tab not placed in $data"
  [ "$(tr -d '\r' <"$data/.numoria-samples" | sort)" = "$(ls "$data/samples" | sort)" ] ||
    fail "the record names more than the samples: $(cat "$data/.numoria-samples")"
  mine=$(printf 'Mine.\r\na=100\r')
  printf '%s\n' "$mine" >"$data/simple.tab"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  [ "$(cat "$data/simple.tab")" = "$mine" ] || fail "a second install wrote over simple.tab"
  xargs -d '\n' rm -f <"$build/install_manifest.txt"
  [ "$(cat "$data/simple.tab")" = "$mine" ] || fail "the uninstall removed simple.tab"
  [ ! -e "$data/samples/simple.tab" ] || fail "the uninstall left the samples"
fi
echo "ok: $mode"

#!/usr/bin/env bash
# msi_contents.sh CHECK: what the installer holds, unpacked without
# installing it.
#   stripped       its programs and library carry no debugging sections and no symbol table
#   windows-paths  its settings example names Windows folders and no Linux path
#   sound          it holds the notification sound the build made
source "$(dirname "$0")/msi.sh"
mkdir "$WORK/msi"
msiextract -C "$WORK/msi" "$MSI" >/dev/null || fail "msiextract could not unpack $MSI"
held() { find "$WORK/msi" -type f -name "$1"; }  # held NAME: the unpacked file NAME
ok=0
said() { echo "  $*" >&2; ok=1; }
case "$1" in
stripped)
  [ -n "$(held '*.exe')" ] && [ -n "$(held '*.dll')" ] || fail "no programs or library in the installer"
  while read -r f; do
    ! x86_64-w64-mingw32-objdump -h "$f" | grep -q '\.debug_' || said "debugging sections in ${f##*/}"
    ! x86_64-w64-mingw32-objdump -t "$f" | grep -q '^\[' || said "a symbol table in ${f##*/}"
  done < <(held '*.exe'; held '*.dll')
  ;;
windows-paths)
  example=$(held norvane_tunnel.ini.example)
  [ -f "$example" ] || fail "no norvane_tunnel.ini.example in the installer"
  grep -qF '%APPDATA%\norvane-tunnel\' "$example" || said "the example does not name %APPDATA%\\norvane-tunnel\\"
  grep -q '^# ca-file=C:\\' "$example" || said "the example's ca-file is no Windows path"
  ! grep -nE '~/|/etc/|\.config' "$example" >&2 || said "Linux paths in the example (above)"
  ;;
sound)
  sound=$(held ding-printer.wav)
  [ -f "$sound" ] && cmp -s "$sound" "$BIN/ding-printer.wav" || said "no ding-printer.wav as the build made it"
  ;;
*) fail "no check $1" ;;
esac
exit $ok

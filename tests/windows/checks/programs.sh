#!/usr/bin/env bash
# programs.sh CHECK: the console programs as a user runs them.
#   render      render gives the same bytes as the Linux build
#   machinetag  machinetag.exe prints the same identifier twice, 32 hex digits
#   tillkick    TILLKICK.exe beside usbcr.dll traces its 31 lines
#   no-usbcr    TILLKICK.exe without usbcr.dll exits 1
#   version     every program's --version says the installer's version
source "$(dirname "$0")/wine.sh"
case "$1" in
render)
  linux=$(linux_build_file norvane_tunnel)
  cmp <(wine_run "$BIN/norvane_tunnel.exe" render --at="2024-06-15 10:30:05" examples/sale.json) \
    <("$linux" render --at="2024-06-15 10:30:05" examples/sale.json)
  ;;
machinetag)
  a=$(wine_run "$BIN/machinetag.exe")
  b=$(wine_run "$BIN/machinetag.exe")
  [[ "$a" == "$b" && "$a" =~ ^[0-9A-F]{32}$ ]] || fail "machinetag.exe printed '$a', then '$b'"
  ;;
tillkick | no-usbcr)
  # A folder of its own: the library is there or not whatever runs beside.
  cp "$BIN/TILLKICK.exe" "$WORK/"
  if [ "$1" = tillkick ]; then
    cp "$NT_BUILD/lib/usbcr.dll" "$WORK/"
    wine_run "$WORK/TILLKICK.exe" 'C:\TILLKICK.exe' >"$WORK/trace"
    [ "$(wc -l <"$WORK/trace")" -eq 31 ] || { cat "$WORK/trace"; fail "not 31 trace lines"; }
  else
    status=0
    wine_run "$WORK/TILLKICK.exe" >/dev/null 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "TILLKICK.exe without usbcr.dll exited $status"
  fi
  ;;
version)
  source "$CHECKS/msi.sh"
  version=$(msi_property "$MSI" ProductVersion)
  [ -n "$version" ] || fail "the installer says no version"
  ok=0
  for name in norvane_tunnel machinetag TILLKICK; do
    said=$(wine_run "$BIN/$name.exe" --version | tr -d '\r')
    [ "$said" = "$name $version" ] || { echo "  $name.exe --version says '$said', the installer $version" >&2; ok=1; }
  done
  exit $ok
  ;;
*) fail "no check $1" ;;
esac

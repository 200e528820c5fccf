#!/usr/bin/env bash
# tray_window.sh PRINTER DPI: the demo server pairs and links the station and
# sends one sale, printed on the Wine printer PRINTER; the driver starts
# norvane_tunnel.exe without --headless, reads the tray program's window and
# controls, closes it, shows it again and ends it through the tray menu's
# "Close", which must send "EXIT". The controls must sit at their designed
# places at 96 dpi, also when the desktop runs at another DPI (the window is
# per-monitor DPI aware).
source "$(dirname "$0")/display.sh"
printer=$(fresh_printer "$1")
dpi=$2
mkdir "$WORK/app"
cp "$BIN/norvane_tunnel.exe" "$BIN/norvane_tunnel_tray.exe" "$BIN/machinetag.exe" "$WORK/app/"
start_demo_server --every 1 --count 1 --printer "$printer" --link-text "TOKO DEMO"
if [ "$dpi" -ne 96 ]; then
  at_exit "wine reg delete 'HKCU\\Control Panel\\Desktop' /v LogPixels /f >/dev/null 2>&1; '$CHECKS/wine_prefix' stop"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
fi
wine_on_display "$BIN/tray_window_check.exe" "$(winepath -w "$WORK/app/norvane_tunnel.exe")" "$SERVER_URL" 482913 \
  "TOKO DEMO" "SABUN MANDI" "$dpi" >"$WORK/driver.out" 2>&1 ||
  { cat "$WORK/driver.out" "$WORK/server.log" >&2; fail "the tray window check failed"; }
# The server logs what it received as it comes.
wait_for_match "$WORK/server.log" '^demo-server: station says: EXIT$' "$SERVER_PID" >/dev/null ||
  { cat "$WORK/server.log" >&2; fail "the server did not hear EXIT"; }

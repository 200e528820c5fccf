#!/usr/bin/env bash
# msi_tray_removal.sh: a quiet removal while the installed tray program runs
# ends it as the end of a session does (its station logs its end) and takes
# every installed file: none is left held open. Runs in the display prefix,
# the tray program's window needing a display; the whole check runs inside
# one session of a private X server.
source "$(dirname "$0")/display.sh"
if [ "${1:-}" != inside ]; then
  "$CHECKS/wine_prefix" stop
  timeout 300 xvfb-run -a sh -c '"$0" ensure && "$1" inside; status=$?; "$0" stop; exit $status' \
    "$CHECKS/wine_prefix" "$0"
  exit
fi
source "$CHECKS/msi.sh"
ok=0
said() { echo "  $*" >&2; ok=1; }
dir=$(winepath -u "$INSTALLED")
state="$(windows_folder LOCALAPPDATA)/norvane-tunnel"
log="$state/station.log"
rm -f "$log"
at_exit "registered '$MSI' && msiexec_quietly /x '$MSI'"  # whatever a failure left
msiexec_quietly /i "$MSI" || fail "msiexec /i failed"
# A server nobody answers: the station keeps trying, as at a counter whose server is down.
timeout 200 wine "$INSTALLED\\norvane_tunnel_tray.exe" --server=ws://127.0.0.1:9/ >"$WORK/tray.out" 2>&1 &
tray=$!
at_exit "kill $tray 2>/dev/null; wait $tray 2>/dev/null"
# Logged once its window is made, just before its loop runs.
until grep -q '^[-0-9: ]*station RIV-' "$log" 2>/dev/null; do
  kill -0 $tray 2>/dev/null || { cat "$WORK/tray.out" "$log" >&2 2>/dev/null; fail "the tray program did not start"; }
  sleep 0.1
done
msiexec_quietly /x "$MSI" || said "msiexec /x failed"
kill -0 $tray 2>/dev/null && said "the tray program still runs after the removal"
grep -q 'the station ended (status 0)' "$log" || said "the tray program did not end as its station does"
[ ! -e "$dir" ] || said "left in the program folder: $(ls -A "$dir" | tr '\n' ' ')"
! registered "$MSI" || said "the uninstall entry is left"
[ $ok = 0 ] || cat "$log" >&2
exit $ok

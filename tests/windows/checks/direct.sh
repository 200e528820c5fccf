#!/usr/bin/env bash
# direct.sh: the headless station drives a direct printer itself, through
# Winsock: the Linux build's demo printer, out of paper, holds the sale (said
# on standard error with the sale that waits, the receipt kept); with paper put in (SIGUSR1) it prints
# exactly the Linux build's render of that sale at the second it was read.
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

direct_printer_holds_and_prints() {
  local demo linux uri first last t station
  demo=$(linux_build_file demo_printer)
  linux=$(linux_build_file norvane_tunnel)
  mkdir "$WORK/jobs" "$WORK/app"
  "$demo" --paper-out --save-jobs="$WORK/jobs" >"$WORK/printer.log" 2>&1 &
  local printer=$!
  at_exit "kill $printer 2>/dev/null; wait $printer 2>/dev/null"
  uri=$(wait_for_match "$WORK/printer.log" 'socket://[0-9.:]*' "$printer") ||
    { cat "$WORK/printer.log" >&2; fail "the demo printer did not start"; }
  cp "$BIN/norvane_tunnel.exe" "$BIN/machinetag.exe" "$WORK/app/"
  start_demo_server --every 1 --count 1 --printer WINE-DIRECT
  first=$(date +%s)
  wine "$WORK/app/norvane_tunnel.exe" --headless --server="$SERVER_URL" --printer.WINE-DIRECT="$uri" \
    >"$WORK/station.out" 2>"$WORK/station.err" &
  station=$!
  at_exit "kill $station 2>/dev/null; wait $station 2>/dev/null"
  wait_for_match "$WORK/station.err" 'WINE-DIRECT is out of paper: 1 receipt waits (PJ-0001)' "$station" >/dev/null ||
    { cat "$WORK/station.out" "$WORK/station.err" "$WORK/server.log" >&2; fail "the station did not hold the sale"; }
  [ ! -e "$WORK/jobs/job-1.bin" ] || fail "a job printed while the paper was out"
  kill -USR1 "$printer"
  wait_for_match "$WORK/printer.log" 'receipt printer: job 1,' "$printer" >/dev/null ||
    { cat "$WORK/station.err" "$WORK/printer.log" >&2; fail "the held sale did not print once paper was in"; }
  wait_for_match "$WORK/station.err" 'WINE-DIRECT is ready again' "$station" >/dev/null ||
    { cat "$WORK/station.err" >&2; fail "the end of the printer's fault was not said"; }
  last=$(date +%s)
  for ((t = first; t <= last; t++)); do
    cmp -s "$WORK/jobs/job-1.bin" <("$linux" render --at="$(date -d "@$t" '+%F %T')" examples/sale.json) && return 0
  done
  fail "the printer's bytes differ from the Linux build's render"
}

[ "${BASH_SOURCE[0]}" != "$0" ] || direct_printer_holds_and_prints "$@"

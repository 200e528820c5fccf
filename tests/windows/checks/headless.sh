#!/usr/bin/env bash
# headless.sh PRINTER [wss] [PROGRAM]: the demo server pairs the headless
# station, links it, sends examples/sale.json once and ends it with EXIT_OKE
# once acknowledged. The station runs from a fresh folder, where its first
# start writes the drawer settings but keeps the drawer command off for that
# run: the Wine printer PRINTER must get exactly the Linux build's render of
# that sale at the second it was read. With "wss" the server speaks TLS with
# an authority of its own, which the station trusts through --ca-file, and is
# named "localhost" (SNI and the name check). With PROGRAM (a Windows path)
# that installed copy runs instead, with its settings wherever it keeps them.
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

headless_pairs_and_prints() {  # PRINTER [wss] [PROGRAM]
  local printer=$1 tls=() program linux first last t station ca
  shift
  [ "${1:-}" = wss ] && { tls=(--tls); shift; }
  program=${1:-}
  linux=$(linux_build_file norvane_tunnel)
  if [ -z "$program" ]; then
    mkdir "$WORK/app"
    cp "$BIN/norvane_tunnel.exe" "$BIN/machinetag.exe" "$WORK/app/"
    program="$WORK/app/norvane_tunnel.exe"
  fi
  fresh_printer "$printer" >/dev/null
  start_demo_server --every 1 --count 1 --exit-after-acks 1 --printer "$printer" "${tls[@]}"
  station=(--headless --server="$SERVER_URL")
  if [ ${#tls[@]} -gt 0 ]; then
    ca=$(grep -o -- '--ca-file=[^ )]*' "$WORK/server.log" | cut -d= -f2-)
    station=(--headless --server="${SERVER_URL/127.0.0.1/localhost}" --ca-file="$(winepath -w "$ca")")
  fi
  first=$(date +%s)
  if ! timeout 120 wine "$program" "${station[@]}" >"$WORK/station.out" 2>"$WORK/station.err" ||
    ! grep -q '^KODE OTORISASI: 482913' "$WORK/station.out" || ! grep -q '^LINKED: ' "$WORK/station.out" ||
    [ ! -s "$(printer_file "$printer")" ]; then
    cat "$WORK/station.out" "$WORK/station.err" "$WORK/server.log" >&2
    echo "  the station did not pair, link and print" >&2
    return 1
  fi
  last=$(date +%s)
  for ((t = first; t <= last; t++)); do
    cmp -s "$(printer_file "$printer")" <("$linux" render --at="$(date -d "@$t" '+%F %T')" examples/sale.json) &&
      return 0
  done
  echo "  the printer's bytes differ from the Linux build's render" >&2
  return 1
}

[ "${BASH_SOURCE[0]}" != "$0" ] || headless_pairs_and_prints "$@"

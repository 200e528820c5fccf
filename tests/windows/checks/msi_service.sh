#!/usr/bin/env bash
# msi_service.sh PRINTER: SERVICE=1 installs the headless station as the
# machine's service, stopped until told; started by the service control
# manager it reads its settings from %ProgramData%\norvane-tunnel, pairs and
# links with the demo server, prints the sale on PRINTER exactly as the Linux
# build renders it and logs there; a stop ends it through the station's own
# end; a quiet removal takes the service and every installed file, and
# leaves the service's settings and log.
source "$(dirname "$0")/msi.sh"
ok=0
said() { echo "  $*" >&2; ok=1; }
service=NorvaneTunnel
linux=$(linux_build_file norvane_tunnel)
dir=$(winepath -u "$INSTALLED")
machine="$(windows_folder ProgramData)/norvane-tunnel"
printer=$(fresh_printer "$1")
rm -rf "$machine"
at_exit "rm -rf '$machine'"
at_exit "registered '$MSI' && { wine net stop $service >/dev/null 2>&1; msiexec_quietly /x '$MSI'; }"  # whatever a failure left
service_state() { { wine sc query "$service" 2>/dev/null || true; } | tr -d '\r' | sed -n 's/^ *STATE *: *[0-9]* *//p'; }

msiexec_quietly /i "$MSI" SERVICE=1 || fail "msiexec /i SERVICE=1 failed"
[ -f "$dir/norvane_tunnel_service.exe" ] || said "not installed: norvane_tunnel_service.exe"
[ "$(service_state)" = STOPPED ] || fail "no stopped service $service after the install: '$(service_state)'"

start_demo_server --every 1 --count 1 --printer "$printer"
mkdir -p "$machine"
printf 'server=%s\r\n' "$SERVER_URL" >"$machine/norvane_tunnel.ini"
first=$(date +%s)
wine net start "$service" >"$WORK/net-start.out" 2>&1 || { cat "$WORK/net-start.out" >&2; said "net start failed"; }
# The sale is printed once the server has paired, linked and sent it: the
# printer's file is compared until it holds the render of a second of the
# run, or the service has gone, or two minutes have passed.
printed=1
for ((i = 0; i < 1200 && printed; i++)); do
  if [ -s "$(printer_file "$printer")" ]; then
    for ((t = first; t <= $(date +%s); t++)); do
      cmp -s "$(printer_file "$printer")" <("$linux" render --at="$(date -d "@$t" '+%F %T')" examples/sale.json) &&
        { printed=0; break; }
    done
  fi
  state=$(service_state)
  [ "$state" = RUNNING ] || [ "$state" = START_PENDING ] || break
  [ $printed = 0 ] || sleep 0.1
done
[ $printed = 0 ] || said "the service did not print the Linux build's render of the sale (state $(service_state))"
wine net stop "$service" >"$WORK/net-stop.out" 2>&1 || { cat "$WORK/net-stop.out" >&2; said "net stop failed"; }
[ "$(service_state)" = STOPPED ] || said "the service did not stop: '$(service_state)'"
log="$machine/station.log"
grep -q 'paired: linked as' "$log" 2>/dev/null || said "the service's log in %ProgramData% does not say it linked"
grep -q 'the station ended (status 0)' "$log" 2>/dev/null || said "the service's log does not say the station ended"
[ -f "$machine/setting_drawer.ini" ] || said "the service did not keep its drawer settings in %ProgramData%\\norvane-tunnel"
[ $ok = 0 ] || { cat "$log" "$WORK/server.log" >&2 2>/dev/null || true; }

msiexec_quietly /x "$MSI" || said "msiexec /x failed"
[ -z "$(service_state)" ] || said "the service is left: $(service_state)"
[ ! -e "$dir" ] || said "left in the program folder: $(ls -A "$dir" | tr '\n' ' ')"
! registered "$MSI" || said "the uninstall entry is left"
[ -f "$machine/norvane_tunnel.ini" ] || said "removal took the service's settings"
exit $ok

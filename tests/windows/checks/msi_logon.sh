#!/usr/bin/env bash
# msi_logon.sh: with STARTATLOGON=1 a log-on starts the tray program from the
# machine's Run entry alone: the installing user has none, and Wine's session
# start (wineboot, which runs the Run entries as Windows does at a log-on)
# brings the program up in a fresh session on a private X server. Wine has
# one user per prefix, so another user's log-on is this same start with
# nothing of the installing user's to go by.
source "$(dirname "$0")/msi.sh"
source "$CHECKS/display.sh"
as_windows_10
at_exit "'$CHECKS/wine_prefix' ensure; ! registered '$MSI' || msiexec_quietly /x '$MSI'"
msiexec_quietly /i "$MSI" STARTATLOGON=1 || fail "msiexec /i STARTATLOGON=1 failed"
[ "$(reg_value "$RUN_KEY" "Norvane Tunnel")" = "\"$INSTALLED\\norvane_tunnel_tray.exe\"" ] ||
  fail "Run entry after STARTATLOGON=1: '$(reg_value "$RUN_KEY" "Norvane Tunnel")'"
[ -z "$(reg_value "$USER_RUN_KEY" "Norvane Tunnel")" ] || fail "a Run entry for the installing user"

# In the session: the log-on, then a process of this prefix whose command
# line is the tray program, polled for until it comes or two minutes pass.
logged_on() {
  local i p
  wine wineboot >/dev/null 2>&1 || { echo "  wineboot failed" >&2; return 1; }
  for ((i = 0; i < 1200; i++)); do
    for p in $(pgrep -f 'norvane_tunnel_tray[.]exe'); do
      tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | head -n1 | grep -q 'norvane_tunnel_tray[.]exe"\?$' &&
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
    done
    sleep 0.1
  done
  echo "  no norvane_tunnel_tray.exe after the log-on" >&2
  return 1
}
on_display bash -c "$(declare -f logged_on); logged_on"

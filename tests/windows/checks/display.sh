# Sourced by the checks that show windows. Windows need a display under
# Wine (message-only windows do not), and Wine's desktop belongs to the
# session that started it: these checks run in a prefix no other check uses
# meanwhile, each in a fresh session inside a private X server, ended with it.
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (Debian package xvfb)"
on_display() {  # on_display COMMAND ARGS...: COMMAND in a fresh session of the prefix on a private X server
  "$CHECKS/wine_prefix" stop
  timeout 300 xvfb-run -a sh -c '"$0" ensure && "$@"; status=$?; "$0" stop; exit $status' \
    "$CHECKS/wine_prefix" "$@"
}
wine_on_display() { on_display wine "$@"; }  # wine_on_display PROGRAM ARGS...

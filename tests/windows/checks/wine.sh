# Sourced by the Windows checks: CTest runs each in the source folder with
# NT_BUILD (the Windows build) and WINEPREFIX (its Wine prefix) set, and
# NT_LINUX_BUILD when the Linux build to compare with is not one of the
# source folder's build-asan, build or build-release.
set -euo pipefail
[ -z "${NT_WINE_SH:-}" ] || return 0
NT_WINE_SH=1
: "${NT_BUILD:?}" "${WINEPREFIX:?}"
export WINEDEBUG="${WINEDEBUG:--all}"
BIN="$NT_BUILD/bin"
CHECKS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$CHECKS/wine_prefix" ensure

wine_run() { timeout 120 wine "$@"; }

fail() { echo "  $*" >&2; exit 1; }

# A folder of the check's own, gone when it ends.
WORK=$(mktemp -d)
on_exit=()
at_exit() { on_exit+=("$*"); }
finish() {
  local i
  for ((i = ${#on_exit[@]} - 1; i >= 0; i--)); do eval "${on_exit[i]}" || true; done
  rm -rf "$WORK"
}
trap finish EXIT

linux_build_file() {  # the Linux build's bin/NAME, to compare with
  local b
  for b in ${NT_LINUX_BUILD:-} build-asan build build-release; do
    [ -x "$b/bin/$1" ] && { echo "$b/bin/$1"; return 0; }
  done
  fail "no Linux build with $1 to compare with; run ./test first"
}

# polls until FILE has a line matching REGEX and prints the first match;
# gives up when PID (the process that writes it) has ended or after a minute.
wait_for_match() {  # wait_for_match FILE REGEX PID
  local i
  for ((i = 0; i < 600; i++)); do
    grep -o -m1 -- "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || { grep -o -m1 -- "$2" "$1" 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
}

# The demo server in the background (arguments as scripts/demo-server's),
# logging to $WORK/server.log; sets SERVER_PID and SERVER_URL.
start_demo_server() {
  /usr/bin/python3 scripts/demo-server --port 0 "$@" >"$WORK/server.log" 2>&1 &
  SERVER_PID=$!
  at_exit "kill $SERVER_PID 2>/dev/null; wait $SERVER_PID 2>/dev/null"
  SERVER_URL=$(wait_for_match "$WORK/server.log" 'wss\?://[^ ]*' "$SERVER_PID") ||
    { cat "$WORK/server.log" >&2; fail "the demo server did not start"; }
}

# The Wine printers of the checks (tests/windows/checks/printers.sh adds them
# before any check runs): each hands every RAW job, byte for byte, to a
# command that appends it to printer_file NAME.
printer_file() { echo "$NT_BUILD/wine-printers/$1.prn"; }
fresh_printer() {  # fresh_printer NAME: its file emptied, and its name printed
  : >"$(printer_file "$1")"
  echo "$1"
}

reg_value() {  # reg_value KEY NAME: the text of a REG_SZ value, nothing when it is not there
  { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' | sed -n 's/^ *[^ ].*  *REG_SZ  *//p'
}

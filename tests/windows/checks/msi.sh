# Sourced by the installer checks: the installer, installed and removed with
# msiexec in the prefix of the installer checks. Wine's menu builder stays
# off: the Start-menu entry must not reach the desktop of the machine that
# runs the checks.
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
INSTALLED='C:\Program Files\Norvane Tunnel'
# Started at every user's log-on: the machine's Run key, not the installing user's.
RUN_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
USER_RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
MSI=$(sed -n 's/^NT_MSI:INTERNAL=//p' "$NT_BUILD/CMakeCache.txt")
[ -f "$MSI" ] || fail "no installer at '$MSI'"
# A new prefix says Windows 7, which the package refuses: the checks install on 10.
timeout 120 wine winecfg /v win10 >/dev/null 2>&1 || fail "cannot make the prefix say Windows 10"
msi_property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p { print $2 }'; }
# Waits (a minute at most) until no installer process of this prefix lives:
# one that has answered may still be ending (its custom-action server too),
# and the installer refuses a second installation while one runs.
installer_idle() {
  local i pid busy
  for ((i = 0; i < 600; i++)); do
    busy=0
    for pid in $(pgrep -f 'system32\\msiexec.exe'); do
      tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && busy=1
    done
    [ "$busy" = 0 ] && return 0
    sleep 0.1
  done
}
msiexec_quietly() {  # msiexec_quietly /i|/x MSI [PROPERTY=VALUE...]
  local status=0
  installer_idle
  WINEDLLOVERRIDES=winemenubuilder.exe=d timeout 300 wine msiexec "$1" "$(winepath -w "$2")" /qn "${@:3}" >/dev/null 2>&1 ||
    status=$?
  [ "$status" = 0 ] || echo "  (msiexec $1 $(basename "$2") ${*:3} ended with status $status)" >&2
  return "$status"
}
registered() { wine reg query "$UNINSTALL_KEY\\$(msi_property "$1" ProductCode)" >/dev/null 2>&1; }
windows_folder() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }  # windows_folder APPDATA

# The installer refuses Windows before 10. The Windows version is the whole
# prefix's: the checks that install run as Windows 10, one at a time, and
# the one that says otherwise for a while gives the prefix back Windows 10.
windows_version() {  # windows_version [VERSION]: sets it (win10, win81...), or says it
  if [ $# -eq 0 ]; then wine_run winecfg -v 2>/dev/null | tr -d '\r'
  else wine_run winecfg -v "$1" >/dev/null 2>&1 && [ "$(windows_version)" = "$1" ] || fail "Wine would not be $1"; fi
}
as_windows_10() { [ "$(windows_version)" = win10 ] || windows_version win10; }

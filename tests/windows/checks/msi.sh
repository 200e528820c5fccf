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
msiexec_quietly() {  # msiexec_quietly /i|/x MSI [PROPERTY=VALUE...]
  WINEDLLOVERRIDES=winemenubuilder.exe=d timeout 300 wine msiexec "$1" "$(winepath -w "$2")" /qn "${@:3}" >/dev/null 2>&1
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

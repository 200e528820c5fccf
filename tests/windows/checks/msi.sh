# Sourced by the installer checks: the installer, installed and removed with
# msiexec in the build's prefix. Wine's menu builder stays off: the
# Start-menu entry must not reach the desktop of the machine that runs the
# checks.
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
INSTALLED='C:\Program Files\Norvane Tunnel'
# The machine's Run key: start at log-on is for every user of the PC.
RUN_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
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

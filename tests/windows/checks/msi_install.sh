#!/usr/bin/env bash
# msi_install.sh PRINTER: a quiet install on Windows 10 puts the programs,
# the library, the notification sound, the examples, the Start-menu entry and
# the uninstall entry in place (no Run entry unless asked); the installed
# program renders the example sale as the Linux build does and runs headless
# against the demo server (printing on PRINTER) with its settings in
# %APPDATA%; a quiet removal takes everything it installed and leaves the
# user's settings.
source "$(dirname "$0")/msi.sh"
source "$CHECKS/headless.sh"
ok=0
said() { echo "  $*" >&2; ok=1; }
linux=$(linux_build_file norvane_tunnel)
as_windows_10
dir=$(winepath -u "$INSTALLED")
roaming=$(windows_folder APPDATA)
appdata="$roaming/norvane-tunnel"
rm -rf "$appdata"
at_exit "rm -rf '$appdata'"
msiexec_quietly /i "$MSI" || fail "msiexec /i failed"
# All users' Start menu on Windows; Wine's msiexec puts it in the user's.
for shortcut in {"$(windows_folder ProgramData)","$roaming"}"/Microsoft/Windows/Start Menu/Programs/Norvane Retail Printer Tunnel.lnk"; do
  [ -f "$shortcut" ] && break
done
for f in norvane_tunnel.exe norvane_tunnel_tray.exe machinetag.exe TILLKICK.exe LibImage2.dll ding-printer.wav \
  norvane_tunnel.ini.example LibImage2.ini.example installed-by-package; do
  [ -f "$dir/$f" ] || said "not installed: $f"
done
[ -f "$shortcut" ] || said "no Start-menu entry at $shortcut"
[ "$(reg_value "$UNINSTALL_KEY\\$(msi_property "$MSI" ProductCode)" DisplayName)" = "Norvane Tunnel" ] ||
  said "no uninstall entry"
[ -z "$(reg_value "$RUN_KEY" "Norvane Tunnel")$(reg_value "$USER_RUN_KEY" "Norvane Tunnel")" ] ||
  said "a Run entry though STARTATLOGON was not given"
cmp -s <(wine_run "$INSTALLED\\norvane_tunnel.exe" render --at="2024-06-15 10:30:05" examples/sale.json) \
  <("$linux" render --at="2024-06-15 10:30:05" examples/sale.json) ||
  said "the installed program renders the sale otherwise than the Linux build"
headless_pairs_and_prints "$1" "$INSTALLED\\norvane_tunnel.exe" || said "the installed program did not print headless"
[ -f "$appdata/setting_drawer.ini" ] && [ ! -e "$dir/setting_drawer.ini" ] ||
  said "the installed program did not keep its settings in %APPDATA%\\norvane-tunnel"
msiexec_quietly /x "$MSI" || said "msiexec /x failed"
[ ! -e "$dir" ] || said "left in the program folder: $(ls -A "$dir" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || said "the Start-menu entry is left"
! registered "$MSI" || said "the uninstall entry is left"
[ -f "$appdata/setting_drawer.ini" ] || said "removal took the user's settings"
exit $ok

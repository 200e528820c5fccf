#!/usr/bin/env bash
# msi_start_menu.sh: the Start menu opens each user's settings folder and
# log: the entries run the command interpreter, which fills in that user's
# folders; removal takes the entries.
source "$(dirname "$0")/msi.sh"
ok=0
said() { echo "  $*" >&2; ok=1; }
as_windows_10
at_exit "! registered '$MSI' || msiexec_quietly /x '$MSI'"
msiexec_quietly /i "$MSI" || fail "msiexec /i failed"
# All users' Start menu on Windows; Wine's msiexec puts it in the user's.
for programs in {"$(windows_folder ProgramData)","$(windows_folder APPDATA)"}"/Microsoft/Windows/Start Menu/Programs"; do
  [ -f "$programs/Norvane Tunnel Log.lnk" ] && break
done
entries=("Norvane Tunnel Settings Folder" "Norvane Tunnel Log")
for name in "${entries[@]}"; do
  [ -f "$programs/$name.lnk" ] || said "no Start-menu entry $name"
done
msiinfo export "$MSI" Shortcut | tr -d '\r' >"$WORK/shortcuts"
grep -qP '^SettingsFolder\t.*start "" "%APPDATA%\\norvane-tunnel"' "$WORK/shortcuts" ||
  said "the settings entry does not open %APPDATA%\\norvane-tunnel"
grep -qP '^StationLog\t.*"%LOCALAPPDATA%\\norvane-tunnel\\station.log"' "$WORK/shortcuts" ||
  said "the log entry does not open %LOCALAPPDATA%\\norvane-tunnel\\station.log"
msiexec_quietly /x "$MSI" || said "msiexec /x failed"
for name in "${entries[@]}"; do
  [ ! -e "$programs/$name.lnk" ] || said "the Start-menu entry $name is left"
done
exit $ok

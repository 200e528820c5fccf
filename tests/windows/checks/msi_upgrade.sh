#!/usr/bin/env bash
# msi_upgrade.sh: on Windows 10, STARTATLOGON=1 writes the machine's Run
# entry for the tray program (and none for the installing user alone); a
# newer package (the same files but one, one version up) replaces the older
# in place and keeps the entry; the older package is refused over it;
# removal takes the entry and every file.
source "$(dirname "$0")/msi.sh"
ok=0
said() { echo "  $*" >&2; ok=1; }
version=$(msi_property "$MSI" ProductVersion)
next="${version%.*}.$((${version##*.} + 1))"
cp -r "$NT_BUILD/packaging/windows/stage" "$WORK/stage"
printf '# %s\r\n' "$next" >>"$WORK/stage/LibImage2.ini.example"
packaging/windows/make-msi "$WORK/stage" "$next" "$WORK/newer.msi" >"$WORK/make-msi.log" 2>&1 ||
  { cat "$WORK/make-msi.log" >&2; fail "cannot make a newer package"; }
as_windows_10
dir=$(winepath -u "$INSTALLED")
want="\"$INSTALLED\\norvane_tunnel_tray.exe\""
for package in "$MSI" "$WORK/newer.msi"; do  # whatever a failure left
  at_exit "! registered '$package' || msiexec_quietly /x '$package'"
done
msiexec_quietly /i "$MSI" STARTATLOGON=1 || said "msiexec /i STARTATLOGON=1 failed"
[ "$(reg_value "$RUN_KEY" "Norvane Tunnel")" = "$want" ] ||
  said "Run entry after STARTATLOGON=1: '$(reg_value "$RUN_KEY" "Norvane Tunnel")'"
[ -z "$(reg_value "$USER_RUN_KEY" "Norvane Tunnel")" ] || said "a Run entry for the installing user alone"
msiexec_quietly /i "$WORK/newer.msi" || said "the upgrade failed"
registered "$WORK/newer.msi" && ! registered "$MSI" || said "the upgrade left two products"
grep -q "^# $next" "$dir/LibImage2.ini.example" || said "the upgrade did not replace the files"
[ "$(reg_value "$RUN_KEY" "Norvane Tunnel")" = "$want" ] || said "the upgrade lost the start at log-on"
! msiexec_quietly /i "$MSI" || said "the older package installed over the newer"
msiexec_quietly /x "$WORK/newer.msi" || said "msiexec /x failed"
[ -z "$(reg_value "$RUN_KEY" "Norvane Tunnel")" ] || said "the Run entry is left"
[ ! -e "$dir" ] || said "left in the program folder: $(ls -A "$dir" | tr '\n' ' ')"
exit $ok

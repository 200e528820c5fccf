#!/usr/bin/env bash
# beyond_ascii.sh PRINTER: an installed copy in a program folder, and a user
# profile, whose names hold a letter beyond ASCII ("josé"). The settings in
# the profile's application data are read (norvane_tunnel.ini names the
# server; logo.ini a bitmap in that folder), LibImage2.ini beside the
# library names the printer PRINTER, and the receipt is kept in the
# profile's receipt journal before it prints: the printer gets the logo invoice
# the Linux build's library sent for the same bitmap and sale.
source "$(dirname "$0")/wine.sh"
export LC_ALL=C.UTF-8  # the names below reach Wine as UTF-8
printer=$(fresh_printer "$1")
linux_tests=$(linux_build_file test_shell)
NT_SAVE_LOGO_JOB="$WORK/linux.prn" NT_SAVE_LOGO_BITMAP="$WORK/linux.bmp" \
  "$linux_tests" --gtest_filter='LogoInvoiceEndToEnd.*' >"$WORK/linux.out" 2>&1 && [ -s "$WORK/linux.prn" ] ||
  { cat "$WORK/linux.out" >&2; fail "the Linux build's logo invoice test printed nothing"; }

# The profile: the user's application data folders in the registry, as
# Windows keeps them, put back when the check ends.
folders='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
profile='C:\users\josé'
reg_import() {  # reg_import FILE LINES...: a registry file in UTF-16, as Windows writes one
  local file=$1
  shift
  printf '\xFF\xFE' >"$file"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n' "$folders" | iconv -f UTF-8 -t UTF-16LE >>"$file"
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t UTF-16LE >>"$file"
  wine_run regedit /S "$(winepath -w "$file")"
}
for value in 'AppData|Roaming' 'Local AppData|Local'; do
  at_exit "wine reg add '${folders/HKEY_CURRENT_USER/HKCU}' /v '${value%|*}' /t REG_EXPAND_SZ /d '%USERPROFILE%\\AppData\\${value#*|}' /f >/dev/null"
done
reg_import "$WORK/profile.reg" "\"AppData\"=\"${profile//\\/\\\\}\\\\AppData\\\\Roaming\"" \
  "\"Local AppData\"=\"${profile//\\/\\\\}\\\\AppData\\\\Local\""
home=$(winepath -u "$profile")
at_exit "rm -rf '$home'"
settings="$home/AppData/Roaming/norvane-tunnel"
state="$home/AppData/Local/norvane-tunnel"
mkdir -p "$settings" "$home/AppData/Local"  # as every profile has

app="$WORK/josé/Norvane Tunnel"
mkdir -p "$app"
cp "$BIN/norvane_tunnel.exe" "$BIN/machinetag.exe" "$BIN/LibImage2.dll" "$app/"
: >"$app/installed-by-package"
printf 'printer=%s\r\n' "$printer" >"$app/LibImage2.ini"
cp "$WORK/linux.prn" "$WORK/expected.prn"
cp "$WORK/linux.bmp" "$home/logo josé.bmp"
printf '%s\r\n' "$profile\\logo josé.bmp" >"$settings/logo.ini"
sed 's/"jenis_nota": "[^"]*"/"jenis_nota": "FAKTUR CONT FORM EPSON LX DENGAN LOGO"/' examples/sale.json >"$WORK/sale.json"
start_demo_server --every 1 --count 1 --exit-after-acks 1 --sale "$WORK/sale.json"
printf 'server=%s\r\n' "$SERVER_URL" >"$settings/norvane_tunnel.ini"

timeout 120 wine "$app/norvane_tunnel.exe" --headless >"$WORK/station.out" 2>"$WORK/station.err" ||
  { cat "$WORK/station.out" "$WORK/station.err" "$WORK/server.log" >&2; fail "the station failed"; }
said() { cat "$WORK/station.err" >&2; fail "$@"; }
grep -q '^LINKED: ' "$WORK/station.out" || said "the station did not link with the server its ini names"
! grep -q 'not kept in the journal\|memory only' "$WORK/station.err" || said "the receipt was not kept in $state/journal.sqlite"
[ -f "$state/journal.sqlite" ] || said "no receipt journal in $state"
[ -f "$settings/setting_drawer.ini" ] || said "the drawer settings were not written in $settings"
cmp "$(printer_file "$printer")" "$WORK/expected.prn" || said "the printer's bytes differ from the Linux build's"

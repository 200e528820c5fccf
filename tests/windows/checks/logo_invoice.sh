#!/usr/bin/env bash
# logo_invoice.sh PRINTER: the logo invoice through LibImage2.dll. The
# headless station with the library beside it prints the demo server's logo
# sale on the user's default printer, the Wine printer PRINTER, which must
# get the bytes the Linux build's library sent in its end-to-end test (a
# private CUPS) for the same bitmap and sale.
source "$(dirname "$0")/wine.sh"
printer=$(fresh_printer "$1")
linux_tests=$(linux_build_file test_shell)
mkdir "$WORK/app"
NT_SAVE_LOGO_JOB="$WORK/linux.prn" NT_SAVE_LOGO_BITMAP="$WORK/app/tes.bmp" \
  "$linux_tests" --gtest_filter='LogoInvoiceEndToEnd.*' >"$WORK/linux.out" 2>&1 && [ -s "$WORK/linux.prn" ] ||
  { cat "$WORK/linux.out" >&2; fail "the Linux build's logo invoice test printed nothing"; }
cp "$BIN/norvane_tunnel.exe" "$BIN/machinetag.exe" "$BIN/LibImage2.dll" "$WORK/app/"
sed 's/"jenis_nota": "[^"]*"/"jenis_nota": "FAKTUR CONT FORM EPSON LX DENGAN LOGO"/' examples/sale.json >"$WORK/sale.json"

# The user's default printer, "NAME,winspool,PORT" in this value.
device_key='HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows'
before=$(reg_value "$device_key" Device)
if [ -n "$before" ]; then at_exit "wine reg add '$device_key' /v Device /d '$before' /f >/dev/null"
else at_exit "wine reg delete '$device_key' /v Device /f >/dev/null 2>&1"; fi
wine_run reg add "$device_key" /v Device /d "$printer,winspool,FILE:" /f >/dev/null

start_demo_server --every 1 --count 1 --exit-after-acks 1 --sale "$WORK/sale.json"
timeout 120 wine "$WORK/app/norvane_tunnel.exe" --headless --server="$SERVER_URL" \
  >"$WORK/station.out" 2>"$WORK/station.err" ||
  { cat "$WORK/station.out" "$WORK/station.err" "$WORK/server.log" >&2; fail "the station failed"; }
cmp "$(printer_file "$printer")" "$WORK/linux.prn" ||
  { cat "$WORK/station.out" "$WORK/station.err" "$WORK/server.log" >&2; fail "the Wine printer's bytes differ from the Linux build's"; }

#!/usr/bin/env bash
# printers.sh NAME...: adds the checks' Wine printers to the prefix in one
# registry import (each prints to "$NT_BUILD/wine-printers/NAME.prn") and
# checks that every one is there.
source "$(dirname "$0")/wine.sh"
mkdir -p "$NT_BUILD/wine-printers"
{
  echo REGEDIT4
  for name; do
    echo
    echo "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers\\$name]"
    echo "\"Name\"=\"$name\""
    echo "\"Port\"=\"|cat >> '$(printer_file "$name")'\""
    echo '"Printer Driver"="RAW"'
    echo '"Datatype"="RAW"'
    echo '"Print Processor"="WinPrint"'
  done
} >"$WORK/printers.reg"
wine_run regedit /S "$(winepath -w "$WORK/printers.reg")"
listed=$(wine_run reg query 'HKLM\System\CurrentControlSet\Control\Print\Printers' /s | tr -d '\r')
for name; do
  grep -qF "|cat >> '$(printer_file "$name")'" <<<"$listed" || fail "the Wine printer $name was not added"
done

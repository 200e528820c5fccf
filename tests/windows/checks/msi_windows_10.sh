#!/usr/bin/env bash
# msi_windows_10.sh: the installer refuses Windows 8.1 (and registers
# nothing) and installs on Windows 10.
source "$(dirname "$0")/msi.sh"
ok=0
said() { echo "  $*" >&2; ok=1; }
at_exit "! registered '$MSI' || msiexec_quietly /x '$MSI'"
at_exit as_windows_10
windows_version win81
! msiexec_quietly /i "$MSI" || said "installed on Windows 8.1"
! registered "$MSI" || { said "registered on Windows 8.1"; msiexec_quietly /x "$MSI"; }
windows_version win10
msiexec_quietly /i "$MSI" && registered "$MSI" || said "not installed on Windows 10"
exit $ok

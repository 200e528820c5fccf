#!/usr/bin/env bash
# window_tests.sh: the Win32 event loop and main window in-process
# (test_win32_window.exe) on a display.
source "$(dirname "$0")/display.sh"
wine_on_display "$BIN/test_win32_window.exe" >"$WORK/out" 2>&1 || { grep -v '^\[       OK' "$WORK/out" >&2; exit 1; }

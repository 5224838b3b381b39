#!/bin/sh
# Runs a Windows program of the build under wine for ctest: wine-emulator.sh PREFIX PROGRAM [ARGS...]
#
# Wine's helper processes keep the stdout/stderr of whichever wine process started them; under ctest those
# are ctest's capture pipes, so a test would only end when the helpers do. Output therefore goes through
# temporary files, and one persistent wineserver (its services booted with /dev/null stdio) serves all
# tests of a prefix. Unit tests run without a display: memory surfaces and the screen DC need none.
# Stop the server afterwards with: WINEPREFIX=PREFIX wineserver -k
prefix=${1:?wine prefix}; shift
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG--all,err+module}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"
[ "${WINE_EMU_KEEP_DISPLAY:-0}" = 1 ] || unset DISPLAY
mkdir -p "$prefix"
(
  flock 9
  # 9>&- : the lock must not leak into wineserver or its services
  if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"${prefix%/}.lock"
out=$(mktemp) && err=$(mktemp) || exit 125
wine "$@" >"$out" 2>"$err"; rc=$?
# A program that failed without printing a single line never ran (the test programs always print their
# banner first): wine itself stumbled, which happens now and then on a busy machine. Try once more.
if [ $rc -ne 0 ] && [ ! -s "$out" ]; then
    echo "wine-emulator: '$1' ended with $rc before printing anything; running it again" >&2
    cat "$err" >&2
    wine "$@" >"$out" 2>"$err"; rc=$?
fi
cat "$out"; cat "$err" >&2
rm -f "$out" "$err"
exit $rc

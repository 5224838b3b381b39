#!/bin/bash
# The saver must start on a bare system: it may import only DLLs that every Windows has. password.cpl and
# mpr in particular are loaded at run time, where they exist, never imported.
# Usage: imports_check.sh OBJDUMP PROGRAM
objdump=${1:?objdump} program=${2:?program}
allowed=' advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll user32.dll winmm.dll '
names=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$names" ] || { echo "no imports read from $program" >&2; exit 1; }
status=0
for name in $names; do
    case $allowed in
    *" $name "*) ;;
    *) echo "$program imports $name" >&2; status=1 ;;
    esac
done
exit $status

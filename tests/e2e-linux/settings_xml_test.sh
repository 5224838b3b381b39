#!/usr/bin/env bash
# quillow.xml against the program: every command line that xscreensaver-settings can make from it is one
# the program accepts. Each slider passes "%" with any whole number from its low to its high end (none
# when it stands on its default), each entry of a list its arg-set. Every such value must be read without
# complaint; each slider's ends and default and every list entry must also run the saver on a real
# display; and one step past each end must be refused, so that the sliders reach as far as the program.
. "$(dirname "$0")/lib.sh"
xml="$(dirname "$0")/../../installer/linux/quillow.xml"

# One line per command line: "sweep|ARGS" with every value a slider can give, "run|ARGS" for those that
# also run on a display, "refuse|ARGS" for one step past a slider's end.
arguments=$(python3 - "$xml" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.get("name") == "quillow" and root.find("command").get("arg") == "--root"
numbers = root.findall(".//number")
selects = root.findall(".//select")
assert {n.get("id") for n in numbers} == {"clovers", "speed", "figure-seconds"}, [n.get("id") for n in numbers]
assert [s.get("id") for s in selects] == ["monitors"]
for n in numbers:
    assert n.get("type") == "slider", n.attrib
    # Whole numbers only: a point in low, high or default would make xscreensaver-settings pass fractions.
    low, high, default = (int(n.get(k)) for k in ("low", "high", "default"))
    assert low <= default <= high, n.attrib
    arg = n.get("arg")
    assert arg.count("%") == 1, arg
    # Every value at once: the program reads them all in one pass and would name the first it refuses.
    print("sweep|" + " ".join(arg.replace("%", str(value)) for value in range(low, high + 1)))
    for value in sorted({low, default, high}):
        print("run|" + arg.replace("%", str(value)))
    for value in (low - 1, high + 1):
        print("refuse|" + arg.replace("%", str(value)))
for s in selects:
    options = s.findall("option")
    assert options and options[0].get("arg-set") is None, "the first entry is the default"
    for o in options:
        print("run|" + (o.get("arg-set") or ""))
for b in root.findall(".//boolean"):
    for key in ("arg-set", "arg-unset"):
        if b.get(key):
            print("run|" + b.get(key))
PY
) || e2e_fail "quillow.xml is not as xscreensaver-settings reads it"

# Without a display the program stops right after reading its options: a setting it accepts leaves it
# complaining about the display only, never about the setting.
swept=0
while IFS='|' read -r kind args; do
    read -r -a argv <<<"$args"
    option=${argv[0]}
    case $kind in
    sweep)
        env -u DISPLAY "$QUILLOW" --root "${argv[@]}" 2>"$E2E_ARTIFACTS/stderr.txt"
        grep -qF -- "$option" "$E2E_ARTIFACTS/stderr.txt" &&
            e2e_fail "a value of quillow.xml's $option was refused: $(cat "$E2E_ARTIFACTS/stderr.txt")"
        swept=$((swept + ${#argv[@]} / 2))
        ;;
    refuse)
        env -u DISPLAY "$QUILLOW" --root "${argv[@]}" 2>"$E2E_ARTIFACTS/stderr.txt" &&
            e2e_fail "$args was accepted"
        grep -qF -- "$option takes" "$E2E_ARTIFACTS/stderr.txt" ||
            e2e_fail "$args, past the slider's end, was not refused: $(cat "$E2E_ARTIFACTS/stderr.txt")"
        ;;
    esac
done <<<"$arguments"
[ "$swept" -gt 500 ] || e2e_fail "only $swept slider values"

# On a display, as XScreenSaver runs the mode: the saver runs with each until the daemon's signal ends it.
e2e_start_xvfb 640x480x24
while IFS='|' read -r kind args; do
    [ "$kind" = run ] || continue
    read -r -a argv <<<"$args"
    "$QUILLOW" --root "${argv[@]}" 2>"$E2E_ARTIFACTS/stderr.txt" &
    pid=$!
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || e2e_fail "--root $args ended by itself: $(cat "$E2E_ARTIFACTS/stderr.txt")"
    kill -TERM "$pid"
    e2e_wait_exit "$pid" 5
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "--root $args: exit code $E2E_EXIT_CODE"
    [ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "--root $args: $(cat "$E2E_ARTIFACTS/stderr.txt")"
done <<<"$arguments"
e2e_pass

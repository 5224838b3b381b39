#!/usr/bin/env bash
# Under the real XScreenSaver daemon: with a settings file that lists only this display mode,
# xscreensaver-command -activate shows the scene over the desktop the daemon grabbed before blanking, and
# -deactivate ends the mode: exit code 0, no process left. XScreenSaver launches no display mode as root,
# so as root the daemon runs as a plain user made for the test, with the display open to it.
. "$(dirname "$0")/lib.sh"
for tool in xscreensaver xscreensaver-command; do
    command -v "$tool" >/dev/null || e2e_skip "$tool (package xscreensaver) is not installed"
done

user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    user=quillow-e2e
    id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user" ||
        e2e_skip "cannot create the user $user"
fi
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$user" -- env DISPLAY="$DISPLAY" HOME="$home" "$@"
    else
        env HOME="$home" "$@"
    fi
}

# The program, its sheets and a wrapper that notes its exit code, where the user can read them.
work=$(mktemp -d /tmp/quillow-xscreensaver.XXXXXX)
home="$work/home"
mkdir -p "$home" "$work/hack"
cp "$QUILLOW" "$work/hack/quillow"
cp -r "$(dirname "$QUILLOW")/share" "$work/hack/"
cat >"$work/hack/quillow-noting-exit" <<'WRAPPER'
#!/bin/bash
# Runs the display mode and notes how it ended; a termination signal is passed on to it.
here=$(dirname "$0")
"$here/quillow" "$@" 2>>"$here/../stderr.txt" &
child=$!
trap 'kill -TERM $child 2>/dev/null' TERM INT HUP
wait $child
status=$?
while kill -0 $child 2>/dev/null; do
    wait $child
    status=$?
done
wait $child 2>/dev/null
last=$?
[ $last -ne 127 ] && status=$last
echo $status >>"$here/../exit-codes.txt"
WRAPPER
chmod 755 "$work/hack/quillow-noting-exit"
cat >"$home/.xscreensaver" <<SETTINGS
mode: one
selected: 0
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
grabDesktopImages: True
grabVideoFrames: False
chooseRandomImages: False
timeout: 0:30:00
cycle: 0:30:00
programs: $work/hack/quillow-noting-exit -root \\n
SETTINGS
[ "$(id -u)" -eq 0 ] && chown -R "$user" "$work"
chmod -R a+rX "$work"
trap 'e2e_cleanup; as_user xscreensaver-command -exit >/dev/null 2>&1; rm -rf "$work"' EXIT

e2e_start_xvfb 1024x768x24 -ac
as_user xscreensaver --no-splash --verbose >"$E2E_ARTIFACTS/xscreensaver.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do
    as_user xscreensaver-command -time >/dev/null 2>&1 && break
    sleep 0.1
done
as_user xscreensaver-command -time >/dev/null 2>&1 || e2e_fail "the daemon did not start"

as_user xscreensaver-command -activate >/dev/null || e2e_fail "xscreensaver-command -activate failed"
shot=$(e2e_wait_logo running 20 1024 768 0 0) || exit 1
# The desktop shows under the sprites: the daemon's window is black, the desktop was not.
[ "$(e2e_foreign_percent "$shot" 1024x1+0+384)" -lt 50 ] || e2e_fail "the desktop picture is missing"
pgrep -u "$user" -f "$work/hack/quillow -root|$work/hack/quillow --root" >/dev/null ||
    e2e_fail "the mode does not run"
sleep 1
later=$(e2e_shot later)
[ "$(e2e_changed_pixels "$shot" "$later")" -gt 0 ] || e2e_fail "nothing moved"

as_user xscreensaver-command -deactivate >/dev/null || e2e_fail "xscreensaver-command -deactivate failed"
for _ in $(seq 100); do
    pgrep -f "$work/hack/quillow" >/dev/null || break
    sleep 0.1
done
pgrep -af "$work/hack/quillow" && e2e_fail "processes were left behind"
pgrep -u "$user" -f xscreensaver-getimage >/dev/null && e2e_fail "a getimage helper was left behind"
[ "$(cat "$work/exit-codes.txt" 2>/dev/null)" = 0 ] ||
    e2e_fail "the mode ended with exit codes: $(tr '\n' ' ' <"$work/exit-codes.txt" 2>/dev/null)"
[ -s "$work/stderr.txt" ] && e2e_fail "the mode complained: $(cat "$work/stderr.txt")"
grep -Ei "crash|core dump|signal 11|segmentation" "$E2E_ARTIFACTS/xscreensaver.log" &&
    e2e_fail "the daemon reports a crash"
e2e_pass

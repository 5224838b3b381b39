#!/usr/bin/env bash
# Under MATE's screen saver: the package's files are installed for /usr (within a mount namespace of the
# test's own, over the real /usr); the screen-saver entry is valid and names the installed program; with
# the theme chosen through gsettings in a D-Bus session of the test's own, mate-screensaver-command
# --activate shows the scene, moving, and a key ends it: the daemon stops the program with a signal, which
# it ends by with exit code 0, and nothing is left running. (MATE's screen saver blanks the screen before
# it starts the program and keeps no picture of the desktop: the scene plays on the plain dark background.)
. "$(dirname "$0")/lib.sh"
for tool in mate-screensaver mate-screensaver-command dbus-launch gsettings desktop-file-validate unshare; do
    command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ "$(id -u)" -eq 0 ] || e2e_skip "installing into /usr within a mount namespace needs root"

if [ -z "${E2E_MATE_ROOT:-}" ]; then
    work=$(mktemp -d /tmp/quillow-mate.XXXXXX)
    trap 'e2e_cleanup; rm -rf "$work"' EXIT
    DESTDIR="$work/root" cmake --install "$E2E_BUILD_DIR" --prefix /usr >/dev/null || e2e_fail "the install failed"
    entry="$work/root/usr/share/applications/screensavers/quillow.desktop"
    [ -f "$entry" ] || e2e_fail "no screen-saver entry installed"
    desktop-file-validate "$entry" >"$E2E_ARTIFACTS/validate.txt" 2>&1 ||
        e2e_fail "desktop-file-validate: $(cat "$E2E_ARTIFACTS/validate.txt")"
    grep -q -e '^Categories=Screensaver;$' "$entry" || e2e_fail "the entry is not in the category Screensaver"
    grep -q -e '^Exec=/usr/libexec/xscreensaver/quillow -root$' "$entry" ||
        e2e_fail "the entry does not run the installed program: $(grep ^Exec= "$entry")"
    # The program is started by the entry's command through a wrapper that notes its exit code.
    program="$work/root/usr/libexec/xscreensaver/quillow"
    mv "$program" "$program.under-test"
    e2e_write_exit_noting_wrapper "$program" "/usr/libexec/xscreensaver/quillow.under-test" "$work/exit-codes"
    E2E_MATE_ROOT="$work/root" E2E_MATE_WORK="$work" \
        unshare --mount --propagation private bash "$0" || exit $?
    exit 0
fi

# Within the mount namespace: /usr shows the installed files over the real ones.
mount -t overlay overlay -o "lowerdir=$E2E_MATE_ROOT/usr:/usr" /usr || e2e_skip "no overlay mount of /usr here"
work=$E2E_MATE_WORK
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CURRENT_DESKTOP=MATE
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
e2e_start_xvfb 1024x768x24
eval "$(dbus-launch --sh-syntax)" || e2e_fail "no D-Bus session"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
gsettings set org.mate.screensaver mode single &&
    gsettings set org.mate.screensaver themes "['screensavers-quillow']" &&
    gsettings set org.mate.screensaver lock-enabled false || e2e_fail "gsettings cannot choose the theme"

mate-screensaver --no-daemon --debug >"$E2E_ARTIFACTS/mate-screensaver.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do
    mate-screensaver-command --query >/dev/null 2>&1 && break
    sleep 0.1
done
mate-screensaver-command --query >/dev/null 2>&1 || e2e_fail "mate-screensaver did not start"
mate-screensaver-command --activate >/dev/null || e2e_fail "mate-screensaver-command --activate failed"
shot=$(e2e_wait_logo running 20 1024 768 0 0) || exit 1
pgrep -f "quillow.under-test -root" >/dev/null || e2e_fail "the program does not run"
sleep 1
later=$(e2e_shot later)
[ "$(e2e_changed_pixels "$shot" "$later")" -gt 0 ] || e2e_fail "nothing moved"
cp "$later" "$E2E_ARTIFACTS/mate-screensaver.png"

xdotool key space
for _ in $(seq 100); do
    pgrep -f "quillow.under-test" >/dev/null || break
    sleep 0.1
done
pgrep -af "quillow.under-test" && e2e_fail "the program was left running"
[ "$(cat "$work/exit-codes" 2>/dev/null)" = 0 ] ||
    e2e_fail "the program ended with exit codes: $(tr '\n' ' ' <"$work/exit-codes" 2>/dev/null)"
[ -s "$work/exit-codes.stderr" ] && e2e_fail "the program complained: $(cat "$work/exit-codes.stderr")"
mate-screensaver-command --query | grep -q "is inactive" || e2e_fail "the screen saver is still active"
e2e_pass

#!/usr/bin/env bash
# The install puts the program among XScreenSaver's display modes, its settings description beside
# theirs and the sheets in share/quillow; the installed program finds its sheets from its own folder. The
# .deb holds the same for /usr.
. "$(dirname "$0")/lib.sh"
prefix=$(mktemp -d /tmp/quillow-install.XXXXXX)
trap 'e2e_cleanup; rm -rf "$prefix"' EXIT

cmake --install "$E2E_BUILD_DIR" --prefix "$prefix" >/dev/null || e2e_fail "cmake --install failed"
for file in libexec/xscreensaver/quillow share/xscreensaver/config/quillow.xml share/quillow/logo.bmp \
    share/quillow/clover.bmp share/quillow/walkleft.bmp share/quillow/popright.bmp; do
    [ -f "$prefix/$file" ] || e2e_fail "not installed: $file"
done
[ -x "$prefix/libexec/xscreensaver/quillow" ] || e2e_fail "the program is not executable"
python3 - "$prefix/share/xscreensaver/config/quillow.xml" <<'PY' || e2e_fail "the settings description is wrong"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "quillow", root.attrib
assert root.find("command").get("arg") == "--root"
PY

e2e_start_xvfb 640x480x24
QUILLOW="$prefix/libexec/xscreensaver/quillow"
"$QUILLOW" -window 2>"$E2E_ARTIFACTS/stderr.txt" &
pid=$!
e2e_wait_logo installed 10 640 480 0 0 >/dev/null || exit 1
kill -TERM "$pid"
e2e_wait_exit "$pid" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the installed program ended with $E2E_EXIT_CODE"

if command -v dpkg-deb >/dev/null; then
    rm -f "$E2E_BUILD_DIR"/dist/quillow_*.deb
    (cd "$E2E_BUILD_DIR" && cpack >/dev/null) || e2e_fail "cpack failed"
    deb=$(ls "$E2E_BUILD_DIR"/dist/quillow_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || e2e_fail "no .deb"
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for file in ./usr/libexec/xscreensaver/quillow ./usr/share/xscreensaver/config/quillow.xml \
        ./usr/share/quillow/logo.bmp; do
        grep -qx -- "$file" <<<"$contents" || e2e_fail "the .deb lacks $file"
    done
fi
e2e_pass

#!/usr/bin/env bash
# The install puts the program among XScreenSaver's display modes, its settings description beside
# theirs, its screen-saver entry among the freedesktop ones (naming the installed program), its manual
# page in section 6, the sheets in share/quillow and the copyright and changelog in share/doc/quillow;
# the installed program finds its sheets from its own folder. The .deb holds the same for /usr, depends
# on the libraries the program links (Wayland's client library among them), suggests swayidle, and
# lintian finds no error and no warning in it, nor any hardening tag.
. "$(dirname "$0")/lib.sh"
prefix=$(mktemp -d /tmp/quillow-install.XXXXXX)
trap 'e2e_cleanup; rm -rf "$prefix"' EXIT

cmake --install "$E2E_BUILD_DIR" --prefix "$prefix" >/dev/null || e2e_fail "cmake --install failed"
for file in libexec/xscreensaver/quillow share/xscreensaver/config/quillow.xml share/quillow/logo.bmp \
    share/applications/screensavers/quillow.desktop \
    share/quillow/clover.bmp share/quillow/walkleft.bmp share/quillow/popright.bmp share/man/man6/quillow.6.gz \
    share/doc/quillow/copyright share/doc/quillow/changelog.gz; do
    [ -f "$prefix/$file" ] || e2e_fail "not installed: $file"
done
[ -x "$prefix/libexec/xscreensaver/quillow" ] || e2e_fail "the program is not executable"
grep -qx "Exec=$prefix/libexec/xscreensaver/quillow -root" "$prefix/share/applications/screensavers/quillow.desktop" ||
    e2e_fail "the screen-saver entry does not name the installed program"
python3 - "$prefix/share/xscreensaver/config/quillow.xml" <<'PY' || e2e_fail "the settings description is wrong"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "quillow", root.attrib
assert root.find("command").get("arg") == "--root"
PY

# The manual page reads without a complaint from man and documents every option that --help lists.
MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/quillow.6.gz" >"$E2E_ARTIFACTS/man.txt" \
    2>"$E2E_ARTIFACTS/man-warnings.txt" || e2e_fail "man cannot show the manual page"
[ -s "$E2E_ARTIFACTS/man-warnings.txt" ] && e2e_fail "the manual page: $(cat "$E2E_ARTIFACTS/man-warnings.txt")"
options=$("$QUILLOW" --help | grep -oE '^ +-{1,2}[a-z][a-z-]*' | tr -d ' ')
[ "$(wc -l <<<"$options")" -ge 9 ] || e2e_fail "--help lists too few options: $options"
for option in $options; do
    grep -qF -- "$option" "$E2E_ARTIFACTS/man.txt" || e2e_fail "the manual page does not document $option"
done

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
        ./usr/share/quillow/logo.bmp ./usr/share/man/man6/quillow.6.gz \
        ./usr/share/applications/screensavers/quillow.desktop; do
        grep -qx -- "$file" <<<"$contents" || e2e_fail "the .deb lacks $file"
    done
    dpkg-deb -f "$deb" Depends | grep -q "libwayland-client0" || e2e_fail "the .deb does not depend on libwayland-client0"
    [ "$(dpkg-deb -f "$deb" Suggests)" = swayidle ] || e2e_fail "the .deb does not suggest swayidle"
    command -v lintian >/dev/null || e2e_fail "lintian is not installed (scripts/install-deps.sh installs it)"
    # Errors and warnings fail, and so does any hardening tag; other notes for information (the size of
    # share/) do not.
    lintian --fail-on error,warning --display-info "$deb" >"$E2E_ARTIFACTS/lintian.txt" 2>&1 ||
        e2e_fail "lintian: $(grep -v 'running with root privileges' "$E2E_ARTIFACTS/lintian.txt")"
    grep hardening "$E2E_ARTIFACTS/lintian.txt" && e2e_fail "lintian finds the program not hardened"
fi
e2e_pass

#!/usr/bin/env bash
# The portable zip holds exactly the saver, its sprite sheets in zelvosoftware/quillow/ (the eight and the
# sets for scaled displays) and a readme; unpacked anywhere, the saver runs from it.
. "$(dirname "$0")/install_lib.sh"
zip=$(inst_dist_file 'quillow-*-portable.zip')
e2e_start 1280x800x24
INST_DESKTOP=$(saver_set_desktop 1280x800)
dir="$E2E_ARTIFACTS/unpacked"
rm -rf "$dir"
mkdir -p "$dir"
unzip -q "$zip" -d "$dir" || e2e_fail "$zip does not unpack"

expected=$({
    echo quillow.scr
    echo readme.txt
    for sheet in $INST_SHEETS; do echo "zelvosoftware/quillow/$sheet"; done
} | LC_ALL=C sort)
[ "$(inst_files_below "$dir")" = "$expected" ] ||
    e2e_fail "the zip holds other files than expected: $(inst_files_below "$dir" | tr '\n' ' ')"
cmp -s "$dir/quillow.scr" "$QUILLOW_SAVER_DIR/quillow.scr" || e2e_fail "the zip's quillow.scr is not the build's"
inst_expect_sheets_as_built "$dir/zelvosoftware/quillow"
grep -q 'right-click quillow.scr and choose Install' "$dir/readme.txt" || e2e_fail "the readme does not say how to install"
grep -q $'\r$' "$dir/readme.txt" || e2e_fail "the readme does not have Windows line ends"

inst_expect_saver_runs "$dir/quillow.scr" "$dir/zelvosoftware/quillow" portable-saver
e2e_pass

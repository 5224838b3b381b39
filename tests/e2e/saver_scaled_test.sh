#!/usr/bin/env bash
# The saver on monitors scaled 200%: it takes the pictures drawn for 200% from the asset folder's "200"
# folder (shipped with it), so the logo in each monitor's corner is twice as large; without the scaled
# folders it shows the pictures of the asset folder itself and runs as well. The saver runs with no clovers and
# no figure, so that nothing crosses the logo while it is measured.
E2E_WINEPREFIX="${E2E_WINEPREFIX:-$E2E_BUILD_DIR/wineprefix-e2e-two-heads}"
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
. "$(dirname "$0")/twoheadslib.sh"

KEY='HKCU\Software\Zelvo Software\Quillow Screen Saver'

twoheads_start 800x600 640x480
# The other tests of this prefix expect the saver as it comes: the settings go, however this ends.
forget_settings() { e2e_wine reg delete "$KEY" /f >/dev/null 2>&1; }
trap 'forget_settings; twoheads_cleanup' EXIT
twoheads_set_dpi 192
for value in Clovers FigureSeconds; do
    e2e_wine reg add "$KEY" /v "$value" /t REG_DWORD /d 0 /f >/dev/null 2>&1 || e2e_fail "reg add $value"
done
e2e_wine "$TASKBAR_STATE" --stay &
desktop=$(saver_set_desktop "${TWOHEADS_W}x${TWOHEADS_H}")
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"
assets="$dir/zelvosoftware/quillow"
shipped="$E2E_ARTIFACTS/shipped-sets"
rm -rf "$shipped"
mkdir -p "$shipped"
mv "$assets/150" "$assets/200" "$shipped/"

# Pixels that stand still over three screenshots a second apart and differ from the desktop, within an
# area (WxH+X+Y): the logo and nothing else.
still_pixels() {
    local area=$1 s1=$2 s2=$3 s3=$4
    convert \( "$desktop" "$s1" -crop "$area" +repage -compose difference -composite -colorspace gray \
        -threshold 0 \) \
        \( "$s1" "$s2" -crop "$area" +repage -compose difference -composite -colorspace gray -threshold 0 \
        -negate \) \
        \( "$s2" "$s3" -crop "$area" +repage -compose difference -composite -colorspace gray -threshold 0 \
        -negate \) \
        -compose multiply -flatten -format '%[fx:round(mean*w*h)]' info:
}

# The still pixels of a head's corner: in the 160 x 64 where the logo drawn for 100% stands, and in the
# 160 x 128 beside it that only a logo twice as large reaches. Prints "corner beside".
logo_pixels() {
    local head=$1 name=$2 small large cx cy
    small=$(twoheads_corner "$head" 160x64)
    large=$(twoheads_corner "$head" 320x128)
    IFS='x+' read -r _ _ cx cy <<<"$large"
    set -- "$E2E_ARTIFACTS/$name-1.png" "$E2E_ARTIFACTS/$name-2.png" "$E2E_ARTIFACTS/$name-3.png"
    echo "$(still_pixels "$small" "$@") $(still_pixels "160x128+$cx+$cy" "$@")"
}

# Runs the saver, takes three screenshots a second apart and ends it with a key.
run_once() {
    local name=$1 window rc i
    saver_launch "$dir/quillow.scr" /s
    window=$(saver_find_window 30) || e2e_fail "the saver window did not show ($name)"
    sleep 1
    for i in 1 2 3; do
        e2e_screenshot "$name-$i" >/dev/null
        sleep 1
    done
    e2e_key "$window" space
    rc=$(saver_exit_code 5)
    [ "$rc" = 0 ] || e2e_fail "the saver did not end cleanly on a key ($name; got $rc)"
}

# 1. Without a 200% set: the 100% pictures, no larger logo.
run_once without-set
for head in "$HEAD_A" "$HEAD_B"; do
    read -r corner beside <<<"$(logo_pixels "$head" without-set)"
    e2e_log "without a 200% set, head $head: logo $corner pixels, $beside beside it"
    [ "$corner" -gt 1500 ] || e2e_fail "no logo in the corner of head $head"
    [ "$beside" -lt 300 ] || e2e_fail "a logo larger than the 100% one without a 200% set on head $head"
done

# 2. With the sets as shipped: the larger logo on both heads.
mv "$shipped/150" "$shipped/200" "$assets/"
run_once with-set
for head in "$HEAD_A" "$HEAD_B"; do
    read -r corner beside <<<"$(logo_pixels "$head" with-set)"
    e2e_log "with a 200% set, head $head: logo $corner pixels, $beside beside it"
    [ "$beside" -gt 3000 ] || e2e_fail "no logo drawn for 200% on head $head"
done
e2e_pass

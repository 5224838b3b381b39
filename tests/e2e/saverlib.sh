# Helpers of the saver's own end-to-end tests, on top of lib.sh: a known desktop picture, a private copy of
# the ready-to-run saver folder, and checks that compare screenshots with the desktop.
# QUILLOW_SAVER_DIR is the build's saver folder (quillow.scr and zelvosoftware/quillow/), by default the
# folder of QUILLOW_SCR; TASKBAR_STATE the test program taskbarstate.exe, by default the build's.

if [ -z "${QUILLOW_SAVER_DIR:-}" ] && [ -n "${QUILLOW_SCR:-}" ]; then
    QUILLOW_SAVER_DIR=$(dirname "$QUILLOW_SCR")
fi
: "${QUILLOW_SAVER_DIR:?set QUILLOW_SAVER_DIR to the folder that holds quillow.scr}"
: "${TASKBAR_STATE:=$E2E_BUILD_DIR/tests/e2e/taskbarstate.exe}"

# Puts a picture of known colours on the X screen (the root window), sized like the screen. No colour of
# it is green, so every sprite shows against it.
saver_set_desktop() {
    local size=$1 file="$E2E_ARTIFACTS/desktop.png"
    convert -size "$size" gradient:'#30508a-#c0c8e0' \
        -fill '#f0e8d8' -stroke '#404858' -draw 'rectangle 120,90 620,420' \
        -fill '#d8d0c0' -draw 'rectangle 120,90 620,116' \
        -fill '#b04040' -stroke none -draw 'circle 900,300 960,360' "$file"
    display -window root "$file" 2>/dev/null 9>&-
    # The reference is what the screen shows, as the screenshots will read it.
    import -window root "$E2E_ARTIFACTS/desktop-shown.png" 2>/dev/null
    echo "$E2E_ARTIFACTS/desktop-shown.png"
}

# Starts a Windows program in the background and remembers where its exit code will be written; the
# code can then be read from any subshell (bash's wait cannot do that). Sets SAVER_RC_FILE.
saver_launch() {
    SAVER_RC_FILE=$(mktemp "$E2E_ARTIFACTS/rc.XXXXXX")
    rm -f "$SAVER_RC_FILE"
    ( e2e_wine "$@"; echo $? >"$SAVER_RC_FILE.tmp"; mv "$SAVER_RC_FILE.tmp" "$SAVER_RC_FILE" ) &
}

# The exit code of the program launched last (or of the given rc file), waiting up to the seconds given;
# 124 when it is still running.
saver_exit_code() {
    local seconds=${1:-10} file=${2:-$SAVER_RC_FILE} end
    end=$(($(date +%s) + seconds))
    while [ ! -e "$file" ]; do
        [ "$(date +%s)" -ge "$end" ] && { echo 124; return; }
        sleep 0.05
    done
    cat "$file"
}

# "visible", "hidden" or "none": the taskbar window's state as the system reports it.
saver_taskbar_state() {
    e2e_wine "$TASKBAR_STATE" | tr -d '\r'
}

# A private copy of the saver folder (the saver writes into its asset folder), at the given path.
saver_install_copy() {
    local dest=$1
    rm -rf "$dest"
    mkdir -p "$dest"
    cp -r "$QUILLOW_SAVER_DIR/quillow.scr" "$QUILLOW_SAVER_DIR/zelvosoftware" "$dest/"
}

# Starts the saver of the folder in saver mode and waits until its window shows.
saver_start() {
    saver_launch "$1/quillow.scr" /s
    saver_find_window 30 >/dev/null || e2e_fail "the saver window did not show"
}

# Checks that the saver launched last ended within 5 s with exit code 0 and left the system as it was:
# the taskbar visible and no desktop snapshot, in any letter case, in the asset folder of its folder. The
# first argument says what ended it.
saver_expect_clean_exit() {
    local what=$1 assets="$2/zelvosoftware/quillow" rc left
    rc=$(saver_exit_code 5)
    [ "$rc" = 0 ] || e2e_fail "after $what the saver did not end with exit code 0 within 5 s (got $rc)"
    left=$(find "$assets" -maxdepth 1 -iname background.bmp)
    [ -z "$left" ] || e2e_fail "after $what the desktop snapshot was left in the asset folder: $left"
    [ "$(saver_taskbar_state)" = "visible" ] || e2e_fail "the taskbar is not visible after $what"
}

# A visible window titled "Quillow Screen Saver" of the given kind, waiting up to the seconds given:
# "full" is the saver's full-screen window, "small" the failure message box.
saver_find_titled() {
    local kind=$1 seconds=${2:-30} end w full
    end=$(($(date +%s) + seconds))
    while [ "$(date +%s)" -le "$end" ]; do
        for w in $(timeout 5 xdotool search --onlyvisible --name '^Quillow Screen Saver$' 2>/dev/null); do
            e2e_geometry "$w"
            full=small
            [ "$WW" -ge 1000 ] && full=full
            if [ "$full" = "$kind" ]; then echo "$w"; return 0; fi
        done
        sleep 0.2
    done
    return 1
}

saver_find_window() { saver_find_titled full "${1:-30}"; }
saver_find_message_box() { saver_find_titled small "${1:-30}"; }

# Number of pixels in which two pictures differ.
saver_diff_count() {
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Number of pixels in which two pictures differ within a region WxH+X+Y.
saver_region_diff_count() {
    local a="$E2E_ARTIFACTS/region-a-$$.png" b="$E2E_ARTIFACTS/region-b-$$.png" n
    convert "$1" -crop "$3" +repage "$a"
    convert "$2" -crop "$3" +repage "$b"
    n=$(saver_diff_count "$a" "$b")
    rm -f "$a" "$b"
    echo "$n"
}

# The largest width and height among the connected regions in which two pictures differ ("0 0" if none),
# and the number of those regions: "W H N". Sprites are at most 100 x 100; clovers drift in groups.
saver_diff_regions() {
    local mask="$E2E_ARTIFACTS/mask-$$.png"
    compare -fuzz 0 "$1" "$2" -compose src -highlight-color white -lowlight-color black "$mask" 2>/dev/null
    convert "$mask" -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
        awk 'NR > 1 && $NF == "gray(255)" || NR > 1 && $NF == "srgb(255,255,255)" {
                 split($2, g, "[x+]"); if (g[1] > w) w = g[1]; if (g[2] > h) h = g[2]; n++ }
             END { printf "%d %d %d\n", w, h, n }'
    rm -f "$mask"
}

# Sourced by the benchmarks (bench/measure-*.sh): the options they share, whether the machine is quiet, and
# the X server's pixmaps.

# Checks the options the benchmarks share once they are read (the caller's sizes and rounds): every size a
# WxH, 1920x1080 when none was given, and the rounds a whole number; exits with the message otherwise.
# Seeds every run (QUILLOW_SEED, 1 unless set; set empty, none).
#   bench_check_options NAME
bench_check_options() {
    local name=$1 size
    [ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080)
    for size in "${sizes[@]}"; do
        [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "$name: not a size WxH: $size" >&2; exit 1; }
    done
    [[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "$name: not a number of rounds: $rounds" >&2; exit 1; }
    export QUILLOW_SEED=${QUILLOW_SEED-1}
}

# Whether the machine is quiet enough for figures that can tell a change of 10 % from noise.
#   bench_quiet_check [OWN_WINEPREFIX]
# prints one line saying so, and sets BENCH_MACHINE to "quiet ..." or to what makes it busy: a wineserver or
# winedevice.exe of another wine prefix (the tests' prefixes, left over or in use), and a load average of the
# last minute at or above BENCH_QUIET_LOAD (default 1). The benchmark runs either way; its tables repeat the
# verdict.
bench_quiet_check() {
    local own=${1:-} pid prefix name load
    local -A programs=()
    for pid in $(pgrep '^wineserver' || true) $(pgrep -f 'winedevice\.exe' || true); do
        name=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -1)
        [ -n "$name" ] || continue
        name=${name##*[/\\]}
        prefix=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | sed -n 's/^WINEPREFIX=//p' | head -1)
        prefix=${prefix:-$HOME/.wine}
        [ -n "$own" ] && [ "$prefix" = "$own" ] && continue
        case " ${programs[$prefix]:-} " in *" $name "*) ;; *) programs[$prefix]="${programs[$prefix]:-} $name" ;; esac
    done
    local busy=()
    for prefix in "${!programs[@]}"; do busy+=("${programs[$prefix]# } of $prefix"); done
    load=$(cut -d' ' -f1 /proc/loadavg)
    local limit=${BENCH_QUIET_LOAD:-1}
    if awk -v load="$load" -v limit="$limit" 'BEGIN { exit !(load >= limit) }'; then
        busy+=("load average $load over the last minute (quiet: under $limit, with $(nproc) cores)")
    fi
    if [ ${#busy[@]} -eq 0 ]; then
        BENCH_MACHINE="quiet (load average $load, no other wine prefix running)"
    else
        BENCH_MACHINE="NOT quiet: ${busy[0]}"
        local item
        for item in "${busy[@]:1}"; do BENCH_MACHINE+="; $item"; done
    fi
    echo "machine: $BENCH_MACHINE" >&2
}

# The pixmap bytes the X server of $DISPLAY holds for all its clients (through the X-Resource extension),
# xrestop's own connection left out; -1 without xrestop. A program's share is the difference between a
# reading while it runs and one before it started.
bench_x_pixmaps() {
    command -v xrestop >/dev/null || { echo -1; return; }
    xrestop -b -m 1 2>/dev/null |
        awk '/^[0-9]+ - / { client = $3 } /pixmap bytes/ && client != "xrestop" { sum += $4 } END { print sum + 0 }'
}

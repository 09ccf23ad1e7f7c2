#!/usr/bin/env bash
# Start-up time (from the launch to the first paint of the window) and peak
# memory (VmHWM at that paint) of the editor, beside a minimal Qt 6 window
# program built the same way, on the X11 platform in a virtual X server and
# on the offscreen platform. Two more small windows show, for scale, what one
# line of text costs, and a menu bar with it.
#
#   bench/startup.sh [rounds, default 11] [build directory, default build-bench]
#
# Builds the programs in Release first. Needs xvfb-run.
#
# Each program is started with bench/firstpaint_probe preloaded: it ends the
# program right after its first paint and reports VmHWM. A round starts every
# program once on each platform; a ratio is taken within a round, where the
# load of a shared machine sways the two starts alike, and its median is
# reported.
set -euo pipefail

if [[ "${1:-}" != "--inside" ]]; then
    cd "$(dirname "$0")/.."
    rounds=${1:-11}
    build=${2:-build-bench}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
        -DVELMORA_BENCH=ON -DVELMORA_GUI=ON >/dev/null
    cmake --build "$build" -j2 --target velmora minimal_window text_window menu_window \
        firstpaint_probe >/dev/null
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --inside "$rounds" \
        "$(readlink -f "$build")"
fi

rounds=$2
build=$3
probe=$build/bench/libfirstpaint_probe.so
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
platforms=(xcb offscreen)
programs=(velmora menu_window text_window minimal_window)

binary() { [[ $1 == velmora ]] && echo "$build/velmora" || echo "$build/bench/$1"; }

# One start: prints microseconds from the launch to the first paint, and VmHWM
# in kB. A program that has not painted in 30 s is stopped.
measure() {
    local platform=$1 program=$2 pid watchdog line
    VELMORA_LAUNCH_NS=$(date +%s%N) QT_QPA_PLATFORM=$platform LD_PRELOAD=$probe \
        "$(binary "$program")" >/dev/null 2>"$samples/stderr" &
    pid=$!
    (sleep 30 && kill "$pid") 2>/dev/null &
    watchdog=$!
    wait "$pid" || true
    kill "$watchdog" 2>/dev/null || true
    line=$(sed -n 's/^first paint: \([0-9]*\) us, VmHWM \([0-9]*\) kB$/\1 \2/p' "$samples/stderr")
    if [[ -z $line ]]; then
        echo "$program on $platform ended without a first paint:" >&2
        cat "$samples/stderr" >&2
        return 1
    fi
    echo "$line"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Warm the file cache once for each program.
for platform in "${platforms[@]}"; do
    for program in "${programs[@]}"; do
        measure "$platform" "$program" >/dev/null
    done
done
for _ in $(seq 1 "$rounds"); do
    for platform in "${platforms[@]}"; do
        for program in "${programs[@]}"; do
            measure "$platform" "$program" >>"$samples/$platform.$program"
        done
    done
done

# The median of a program's ratios to the minimal window, round by round;
# field 1 is the time, 2 the memory.
ratio() {
    paste -d' ' "$samples/$1.$2" "$samples/$1.minimal_window" |
        awk -v f="$3" '{print $f / $(f + 2)}' | median
}

echo "to the first paint, medians of $rounds rounds, Release build in $build"
printf '%-10s %-15s %10s %10s %9s %9s\n' platform program start-up "peak mem" "ratio" "ratio"
printf '%-10s %-15s %10s %10s %9s %9s\n' "" "" "" "(VmHWM)" start-up memory
for platform in "${platforms[@]}"; do
    for program in "${programs[@]}"; do
        printf '%-10s %-15s %7.1f ms %7.1f MB %9.2f %9.2f\n' "$platform" "$program" \
            "$(cut -d' ' -f1 "$samples/$platform.$program" | median | awk '{print $1 / 1000}')" \
            "$(cut -d' ' -f2 "$samples/$platform.$program" | median | awk '{print $1 / 1024}')" \
            "$(ratio "$platform" "$program" 1)" "$(ratio "$platform" "$program" 2)"
    done
done

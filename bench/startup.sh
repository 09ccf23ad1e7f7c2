#!/usr/bin/env bash
# Start-up time (launch to the window shown) and peak memory (VmHWM) of the
# editor, each also as a ratio to a minimal Qt 6 window program built the same
# way. Medians of several runs in a virtual X server.
#
#   bench/startup.sh [runs, default 11] [build directory, default build-bench]
#
# Builds both programs in Release first. Needs xvfb-run and xdotool.
set -euo pipefail

if [[ "${1:-}" != "--inside" ]]; then
    cd "$(dirname "$0")/.."
    runs=${1:-11}
    build=${2:-build-bench}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
        -DVELMORA_BENCH=ON -DVELMORA_GUI=ON >/dev/null
    cmake --build "$build" -j2 --target velmora minimal_window >/dev/null
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --inside "$runs" \
        "$(readlink -f "$build")"
fi

runs=$2
build=$3
export QT_QPA_PLATFORM=xcb
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT

# One start: prints milliseconds to the mapped window and VmHWM in kB.
# The window is looked for every few milliseconds: "xdotool search --sync"
# polls only twice a second, too coarse for start-up times.
measure() {
    local binary=$1 title=$2 start end pid hwm
    start=$(date +%s%N)
    "$binary" >/dev/null 2>"$samples/stderr" &
    pid=$!
    until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$binary ended before showing its window:" >&2
            cat "$samples/stderr" >&2
            return 1
        fi
        sleep 0.005
    done
    end=$(date +%s%N)
    sleep 0.5 # let the first paint finish before reading the peak
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((end - start) / 1000000)) $hwm"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Warm the file cache once for each program.
measure "$build/bench/minimal_window" "Minimal window" >/dev/null
measure "$build/velmora" "Velmora v1\\.0" >/dev/null

for _ in $(seq 1 "$runs"); do
    measure "$build/bench/minimal_window" "Minimal window" >>"$samples/minimal"
    measure "$build/velmora" "Velmora v1\\.0" >>"$samples/velmora"
done

# Each run starts the two programs one after the other: the ratio within a
# pair is less swayed by the load of a shared machine than the medians are.
pair_ratios() {
    paste -d' ' "$samples/velmora" "$samples/minimal" | awk -v f="$1" '{print $f / $(f + 2)}'
}
ms_ratio=$(pair_ratios 1 | median)
kb_ratio=$(pair_ratios 2 | median)

min_ms=$(cut -d' ' -f1 "$samples/minimal" | median)
min_kb=$(cut -d' ' -f2 "$samples/minimal" | median)
app_ms=$(cut -d' ' -f1 "$samples/velmora" | median)
app_kb=$(cut -d' ' -f2 "$samples/velmora" | median)

echo "runs: $runs pairs (medians), Release build in $build"
printf 'start-up to window shown: velmora %s ms, minimal window %s ms, ratio %.2f (median of pairs %.2f)\n' \
    "$app_ms" "$min_ms" "$(echo "$app_ms $min_ms" | awk '{print $1 / $2}')" "$ms_ratio"
printf 'peak memory (VmHWM):      velmora %s kB, minimal window %s kB, ratio %.2f (median of pairs %.2f)\n' \
    "$app_kb" "$min_kb" "$(echo "$app_kb $min_kb" | awk '{print $1 / $2}')" "$kb_ratio"

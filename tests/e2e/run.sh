#!/usr/bin/env bash
# End to end in a real X server: starts the built editor, loads a state file
# through the open-file dialog with the keyboard, saves it with Ctrl+S, leaves
# with File > Exit, and checks that the save changed exactly the bytes that a
# save without edits must change, and nothing else. Then starts it with a
# file on the command line and does the same; edits three slots with the
# keyboard alone; and starts it with a file that is too short and with one
# that does not exist.
#
#   run.sh <path of the velmora binary> [screenshot.png]
#
# The screenshot, when asked for, shows the window after the load.
set -euo pipefail

if [[ "${1:-}" != "--inside" ]]; then
    binary=$(readlink -f "${1:?usage: run.sh <velmora binary> [screenshot.png]}")
    shot=${2:+$(readlink -f "$2")}
    for tool in xvfb-run xdotool import python3 cmp; do
        command -v "$tool" >/dev/null || {
            echo "missing tool: $tool (scripts/setup installs it)" >&2
            exit 1
        }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --inside "$binary" "$shot"
fi

binary=$2
shot=$3
work=$(mktemp -d)
app=""
cleanup() {
    if [[ -n "$app" ]] && kill -0 "$app" 2>/dev/null; then
        kill "$app" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# Backups and settings go to folders of this run's own.
export XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/config"

fail() {
    echo "FAIL: $*" >&2
    if [[ -f "$work/velmora.log" ]]; then
        echo "--- program output ---" >&2
        cat "$work/velmora.log" >&2
    fi
    exit 1
}

# Waits until a visible window with exactly this title exists; prints its id.
wait_window() {
    local title=$1 id
    for _ in $(seq 1 600); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) || true
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

wait_gone() {
    local title=$1
    for _ in $(seq 1 600); do
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}

# Exactly the list ends changed: species entries 5 and 6 of a party of 3 (the
# roster ends with 0xFF after its third entry, as in every state the game
# writes), the pack slot after 5 items, the key entry after 2 key items (cmp
# counts from 1).
check_list_ends() {
    local file=$1 expected actual
    expected=$(printf '%d %o 377\n' \
        $((0x36E2 + 1)) 0x22 $((0x3704 + 1)) 0x33 \
        $((0x3B47 + 1)) 0x11 $((0x3B48 + 1)) 0x11 | sort -n)
    actual=$(cmp -l "$work/before.gs0" "$file" | awk '{print $1, $2, $3}' | sort -n) || true
    if [[ "$actual" != "$expected" ]]; then
        echo "expected changes (offset, old, new in octal):" >&2
        echo "$expected" >&2
        echo "actual changes:" >&2
        echo "$actual" >&2
        fail "the save changed other bytes than the list ends"
    fi
}

# Save with Ctrl+S and wait until the file changed.
save_and_wait() {
    local window=$1 file=$2
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers ctrl+s
    for _ in $(seq 1 200); do
        cmp -s "$file" "$work/before.gs0" || break
        sleep 0.05
    done
    sleep 0.5
}

# File > Exit, then the program must end with status 0.
exit_through_menu() {
    local window=$1 status=0
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key e
    for _ in $(seq 1 200); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app" 2>/dev/null && fail "File > Exit did not end the program"
    wait "$app" || status=$?
    app=""
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
}

# Starts the editor (sets app and editor) and loads file with the keyboard:
# Ctrl+L, the path typed into the dialog, Return.
start_and_load() {
    local file=$1 dialog
    QT_QPA_PLATFORM=xcb "$binary" >"$work/velmora.log" 2>&1 &
    app=$!
    editor=$(wait_window "Velmora v1\\.0") || fail "the editor window did not appear"
    xdotool windowfocus --sync "$editor"
    xdotool key --clearmodifiers ctrl+l
    dialog=$(wait_window "Load") || fail "Ctrl+L did not open the file dialog"
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool type --delay 10 "$file"
    xdotool key Return
    wait_gone "Load" || fail "the file dialog did not close on Return"
    sleep 1
}

# The visible windows titled like the editor: the editor, and an error box
# when one is up.
count_windows() {
    xdotool search --onlyvisible --name "^Velmora v1\\.0\$" 2>/dev/null | wc -l
}

# The state: random bytes, with values that the fields show unchanged, names
# and nicknames already in the form a save writes them, and a marker byte
# wherever a save without edits writes a list end.
state="$work/trainer.gs0"
python3 - "$state" <<'PY'
import random, sys

data = bytearray(random.Random(20240611).randbytes(16384))

def put(offset, values):
    data[offset:offset + len(values)] = bytes(values)

def game_text(text, width):
    return [ord(c) + 63 for c in text] + [0x50] * (width - len(text))

put(0x32C1, [0x30, 0x39])                      # player ID 12345
put(0x32C3, game_text("GOLD", 8))              # player name
put(0x32D9, game_text("KEN", 8))               # rival name
put(0x330B, [0, 42, 17])                       # play time 42:17 (hours a word)
put(0x3693, [0x00, 0x30, 0x39])                # money 12345
put(0x36D7, [5])                               # five pack items
put(0x36D8, [1, 5, 4, 10, 18, 3, 32, 2, 39, 1])
put(0x36E2, [0x22])                            # becomes the pack's end byte
put(0x3701, [2, 7, 54, 0x33])                  # two key items; 0x3704 becomes the end
put(0x3B42, [3, 0x98, 0x9B, 0x9E, 0xFF, 0x11, 0x11])  # entries 5 and 6 become 0xFF
for m, nick in enumerate(["MEGA", "CROC", "EMBER", "ZAP", "BOLT", "SEED"]):
    put(0x3CAC + 11 * m, game_text(nick, 11))
# Member 1: a Chikorita holding a Potion, level 12, with plausible stats.
mon = 0x3B4A
put(mon, [152, 18, 33, 45, 75, 0, 0x30, 0x39, 0x00, 0x06, 0xC0])
put(mon + 23, [35, 40, 25, 0])
put(mon + 31, [12, 0, 0])
put(mon + 34, [0, 34, 0, 34, 0, 19, 0, 23, 0, 18, 0, 19, 0, 23])
open(sys.argv[1], "wb").write(data)
PY
cp "$state" "$work/before.gs0"

start_and_load "$state"

if [[ -n "$shot" ]]; then
    eval "$(xdotool getwindowgeometry --shell "$editor")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
fi

cmp -s "$state" "$work/before.gs0" || fail "loading changed the file"

# Save with Ctrl+S; it writes into the loaded file without a question.
save_and_wait "$editor" "$state"
check_list_ends "$state"
[[ $(stat -c %s "$state") -eq 16384 ]] || fail "the save changed the file's size"

# Exit from the File menu ends the program.
exit_through_menu "$editor"
echo "PASS: loaded, saved and left through the keyboard; only the list ends changed"

# The first save kept the file as it was.
backups=("$XDG_DATA_HOME"/Velmora/backups/*/trainer.gs0.*.bak)
[[ ${#backups[@]} -eq 1 && -f "${backups[0]}" ]] || fail "the first save made no single backup"
cmp -s "${backups[0]}" "$work/before.gs0" || fail "the backup is not the file as it was"

# A file on the command line (a relative path) loads at start.
cp "$work/before.gs0" "$work/cli.gs0"
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$binary" cli.gs0 >"$work/velmora.log" 2>&1) &
app=$!
editor=$(wait_window "Velmora v1\\.0") || fail "the editor window did not appear"
sleep 1
[[ $(count_windows) -eq 1 ]] || fail "starting with a good file showed an error"
save_and_wait "$editor" "$work/cli.gs0"
check_list_ends "$work/cli.gs0"
exit_through_menu "$editor"
echo "PASS: started with a file on the command line, saved it"

# The keyboard alone: load through the dialog, then reach move 3 of member 2,
# roster slot 2 and pack item 2 with keys, change each, and save. Tab goes in
# reading order from the member tabs, which have the focus at start.
cp "$work/before.gs0" "$work/keys.gs0"
start_and_load "$work/keys.gs0"
xdotool windowfocus --sync "$editor"
keys() { xdotool key --clearmodifiers --delay 40 "$@"; }
keys ctrl+Next                        # member #2
keys Tab Tab Tab Tab Down Down        # the move selector, to move 3
keys Tab ctrl+a 7                     # its PP
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab # on to the page tabs
keys ctrl+Tab                         # the Party page
keys Tab Tab Tab Down                 # the roster selector, to slot 2
keys shift+Tab Down                   # its species: the next row
keys shift+Tab shift+Tab ctrl+Tab     # back to the page tabs; the Items page
keys Tab Tab Down                     # the pack selector, to slot 2
keys Tab Tab ctrl+a 4 2               # its amount
save_and_wait "$editor" "$work/keys.gs0"
expected=$(printf '%d %o %o\n' \
    $((0x36DB + 1)) 10 42 \
    $((0x36E2 + 1)) 0x22 0377 $((0x3704 + 1)) 0x33 0377 \
    $((0x3B44 + 1)) 0x9B 0x9C \
    $((0x3B47 + 1)) 0x11 0377 $((0x3B48 + 1)) 0x11 0377 \
    $((0x3B4A + 48 + 23 + 2 + 1)) "$(od -An -tu1 -j $((0x3B4A + 48 + 23 + 2)) -N1 "$work/before.gs0")" 7 |
    sort -n)
actual=$(cmp -l "$work/before.gs0" "$work/keys.gs0" | awk '{print $1, $2, $3}' | sort -n) || true
if [[ "$actual" != "$expected" ]]; then
    echo "expected changes (offset, old, new in octal):" >&2
    echo "$expected" >&2
    echo "actual changes:" >&2
    echo "$actual" >&2
    fail "the keyboard edits did not reach exactly their bytes"
fi
exit_through_menu "$editor"
echo "PASS: move 3 of member 2, roster slot 2 and pack item 2 changed with the keyboard alone"

# A file that is too short, or missing: the error box, and Save stays off.
head -c 15597 "$work/before.gs0" >"$work/short.gs0"
for file in short.gs0 missing.gs0; do
    (cd "$work" && QT_QPA_PLATFORM=xcb exec "$binary" "$file" >"$work/velmora.log" 2>&1) &
    app=$!
    editor=$(wait_window "Velmora v1\\.0") || fail "the editor window did not appear"
    for _ in $(seq 1 200); do
        [[ $(count_windows) -ge 2 ]] && break
        sleep 0.05
    done
    [[ $(count_windows) -ge 2 ]] || fail "no error box for $file"
    xdotool key --clearmodifiers Return
    for _ in $(seq 1 200); do
        [[ $(count_windows) -eq 1 ]] && break
        sleep 0.05
    done
    editor=$(wait_window "Velmora v1\\.0") || fail "the editor window went away"
    xdotool windowfocus --sync "$editor"
    xdotool key --clearmodifiers ctrl+s
    sleep 0.3
    exit_through_menu "$editor"
done
[[ ! -e "$work/missing.gs0" ]] || fail "a save created the missing file"
cmp -s "$work/short.gs0" <(head -c 15597 "$work/before.gs0") || fail "the short file changed"
echo "PASS: a short and a missing file on the command line were refused"

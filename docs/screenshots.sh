#!/usr/bin/env bash
# Takes the pictures of the user guide and the README afresh, and writes every
# quelm-cli command's example with its output, all from the programs as built:
#   docs/screenshot.png         the main window recording from the virtual meter
#   docs/screenshot-zoomed.png  the same zoomed in, the pointer on a sample and its read-out
#   docs/logger_graph.png       the "Graph" window with two recordings listed
#   docs/test_report.png        the Test Report page of a recording, from its PDF
#   docs/recovery.png           the question at start after a recording was killed
#   docs/traverse.png           the Duct Traverse window part-way through a traverse of the
#                               virtual meter's simulated duct
#   docs/traverse_report.png    the Traverse Report of that traverse, from its PDF
#   docs/quelm-cli-examples.md  each quelm-cli command run, with what it printed; the same
#                               examples go into the user guide (src/help/Quelm.html)
# The windows run on a virtual X server of the script's own (Xvfb, no window manager, so
# no window frames), each program in a mount namespace of its own that shows a fresh
# folder as /home, HOME being /home/ana: the pictures show no one's settings, and a path
# a window names is an ordinary user's, not the work folder's. Installs what is missing
# and builds first.
# Usage: docs/screenshots.sh   (QUELM_BUILD_DIR picks the build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/lib/private_display.sh
source "$root/scripts/lib/private_display.sh"
build="${QUELM_BUILD_DIR:-$root/build}"
docs="$root/docs"
guide="$root/src/help/Quelm.html"
"$root/scripts/ensure-deps.sh" screenshots
"$root/scripts/build.sh" >/dev/null

quelm="$build/quelm"
cli="$build/quelm-cli"
session="$build/quelm-window-session"
screen_width=1600
screen_height=1000
screen="${screen_width}x${screen_height}x24"
recorded_seconds=50

work="$(mktemp -d)"
server_pid=""
cleanup() {
    jobs -p | xargs -r kill -TERM 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "screenshots: $*" >&2
    exit 1
}

unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_DOCUMENTS_DIR
export QT_QPA_PLATFORM=xcb TZ="${TZ:-UTC}"

# What makes a mount namespace: root has its own right to one; anyone else becomes root
# in a user namespace of their own first.
private_mounts=(unshare --mount)
if [ "$(id -u)" -ne 0 ]; then
    private_mounts=(unshare --user --map-root-user --mount)
fi
"${private_mounts[@]}" true 2>/dev/null ||
    fail "${private_mounts[*]} is refused here: the pictures would show the work folder's paths"

# A fresh /home for one program run, $work/NAME/home, holding the home ana.
fresh_home() {
    local homes="$work/$1/home"
    mkdir -p "$homes/ana/runtime"
    chmod 700 "$homes/ana/runtime"
    echo "$homes"
}
# "${in_home[@]}" HOMES PROGRAM ARGUMENTS... runs a program seeing HOMES as /home, with
# /home/ana as its home. A simple command, and each process hands over to the next, so
# that $! of one started in the background is the program's own and a signal reaches it
# (a shell function would put a shell of its own in between).
in_home=("${private_mounts[@]}" sh -c 'mount --bind "$1" /home && shift &&
    exec env HOME=/home/ana XDG_RUNTIME_DIR=/home/ana/runtime "$@"' sh)

start_private_display "$work" "$screen"
export DISPLAY="$display"

# The smallest visible window whose title is TITLE, once one smaller than SMALLER_THAN
# pixels (default: any) is mapped: a message box comes after its main window.
window_titled() {
    local title="$1" smaller_than="${2:-}" ids id area smallest="" smallest_area=""
    for _ in $(seq 150); do
        ids="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)"
        for id in $ids; do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            area=$((WIDTH * HEIGHT))
            if [ -z "$smallest_area" ] || [ "$area" -lt "$smallest_area" ]; then
                smallest="$id" smallest_area="$area"
            fi
        done
        if [ -n "$smallest" ] && { [ -z "$smaller_than" ] || [ "$smallest_area" -lt "$smaller_than" ]; }; then
            echo "$smallest"
            return 0
        fi
        smallest="" smallest_area=""
        sleep 0.1
    done
    fail "no window titled \"$title\" appeared"
}

# Saves what window ID shows as a PNG.
save_window() {
    xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng >"$2"
}

# The two recordings for the Graph window are made while the main window records.
echo "screenshots: two recordings, and the main window recording for $recorded_seconds s"
recordings="$work/recordings"
mkdir -p "$recordings"
record_home="$(fresh_home record)"
"${in_home[@]}" "$record_home" "$cli" record --simulate --rate 1 --count 40 --quiet -o "$recordings/duct-inlet" &
inlet_pid=$!
"${in_home[@]}" "$record_home" "$cli" record --simulate --rate 2 --count 30 --quiet -o "$recordings/duct-outlet" &
outlet_pid=$!
"${in_home[@]}" "$(fresh_home main)" "$session" --seconds "$recorded_seconds" --size 1600x860 \
    --screenshot "$docs/screenshot.png" --zoomed-screenshot "$docs/screenshot-zoomed.png" >/dev/null
wait "$inlet_pid" || fail "the first recording failed"
wait "$outlet_pid" || fail "the second recording failed"

echo "screenshots: the Graph window and the Test Report"
graph_home="$(fresh_home graph)"
"${in_home[@]}" "$graph_home" "$quelm" "$recordings/duct-inlet.RavDat" "$recordings/duct-outlet.RavDat" &
graph_pid=$!
graph_window="$(window_titled Graph)"
sleep 1
save_window "$graph_window" "$docs/logger_graph.png"
kill -TERM "$graph_pid"
wait "$graph_pid" || true

"${in_home[@]}" "$record_home" "$cli" report "$recordings/duct-outlet.RavDat" --paper a4 -o "$work/report.pdf"
pdftoppm -png -r 72 -singlefile "$work/report.pdf" "$work/report"
mv "$work/report.png" "$docs/test_report.png"

echo "screenshots: a recording killed, and the question at the next start"
crash_home="$(fresh_home crash)"
"${in_home[@]}" "$crash_home" "$quelm" --simulate --run-at-start 1 &
crash_pid=$!
window_titled Quelm >/dev/null
sleep 12
kill -KILL "$crash_pid"
wait "$crash_pid" 2>/dev/null || true
"${in_home[@]}" "$crash_home" "$quelm" &
asked_pid=$!
question="$(window_titled Quelm $((screen_width * screen_height)))"
sleep 1
save_window "$question" "$docs/recovery.png"
kill -TERM "$asked_pid"
wait "$asked_pid" 2>/dev/null || true
# A signal at the question leaves the journal as it is; the work folder goes at the end.

echo "screenshots: a duct traverse, and its report"
traverse_home="$(fresh_home traverse)"
"$cli" traverse plan --round 400mm --points 6 --offset 25mm --tolerance 2mm \
    --upstream 3200mm --downstream 1400mm --dwell 3 --site "Riverside Clinic" \
    --duct "AHU-2 supply, level 3" --technician "A. Moreau" \
    -o "$traverse_home/ana/ahu2.traverse.json" >/dev/null
"${in_home[@]}" "$traverse_home" "$quelm" --simulate /home/ana/ahu2.traverse.json &
traverse_pid=$!
traverse_window="$(window_titled "Duct Traverse")"
xdotool windowsize "$traverse_window" 1500 900
# Each point: Space starts its dwell, Enter accepts it once the dwell is over.
take_points() {
    for _ in $(seq "$1"); do
        xdotool windowfocus --sync "$traverse_window"
        xdotool key space
        sleep 3.6
        xdotool key Return
        sleep 0.4
    done
}
take_points 7
xdotool windowfocus --sync "$traverse_window"
xdotool key space
sleep 1.5
save_window "$traverse_window" "$docs/traverse.png"
sleep 2.1
xdotool key Return
take_points 4
sleep 0.5
kill -TERM "$traverse_pid"
wait "$traverse_pid" || true
"$cli" traverse report "$traverse_home/ana/ahu2.traverse.json" --paper a4 -o "$work/traverse.pdf"
pdftoppm -png -r 72 -singlefile "$work/traverse.pdf" "$work/traverse"
mv "$work/traverse.png" "$docs/traverse_report.png"

echo "screenshots: quelm-cli's commands"
cli_home="$(fresh_home cli)"
# The examples run in /home/ana/examples, so the paths they print are an ordinary user's.
mkdir -p "$cli_home/ana/examples"
# Runs COMMAND LINE in the examples' folder and appends it with its output (both
# streams) to $work/cli.txt, as a prompt line and what followed.
example() {
    local line="$1"
    {
        echo "\$ $line"
        "${in_home[@]}" "$cli_home" env PATH="$build:$PATH" bash -c "cd /home/ana/examples && $line" 2>&1 || true
        echo
    } >>"$work/cli.txt"
}
example "quelm-cli record --simulate --rate 1 --count 5 -o run"
example "quelm-cli info run.RavDat"
example "quelm-cli info run.RavDat --stats"
example "quelm-cli export run.RavDat --format csv"
example "quelm-cli export run.RavDat --format json | head -c 400; echo ' ...'"
example "quelm-cli render run.RavDat -o run.png && file run.png"
example "quelm-cli report run.RavDat -o run.pdf && pdfinfo run.pdf | grep -E '^(Title|Pages|Page size)'"
example "quelm-cli simulate --seconds 2"
example "quelm-cli monitor --simulate --seconds 3 --trace link.trace >frames.jsonl; head -n 1 frames.jsonl"
example "head -n 3 link.trace"
example "quelm-cli decode link.trace | tail -n 1"
example "mkdir field; quelm-cli record --simulate --rate 1 --count 0 --quiet -o field/run & sleep 6; kill -KILL \$!; sleep 1; ls field"
example "quelm-cli recover field"
example "quelm-cli traverse plan --round 400mm --points 6 --offset 25mm --upstream 2400mm -o ahu2.traverse.json"
example "quelm-cli traverse plan --rect 600x400mm --method equal-area --json | head -c 300; echo ' ...'"
# The traverse the window took above, with its readings.
cp "$traverse_home/ana/ahu2.traverse.json" "$cli_home/ana/examples/riverside.traverse.json"
example "quelm-cli traverse compute riverside.traverse.json"
example "quelm-cli traverse report riverside.traverse.json -o riverside.pdf && pdfinfo riverside.pdf | grep -E '^(Title|Pages)'"

{
    echo "# quelm-cli by example"
    echo
    echo "Each command as run by \`docs/screenshots.sh\`, with what it printed."
    echo "README.md's \"quelm-cli\" section says what every option does."
    echo
    echo '```console'
    cat "$work/cli.txt"
    echo '```'
} >"$docs/quelm-cli-examples.md"

# The guide holds the same examples between its two markers, as HTML.
begin='<!-- quelm-cli examples: written by docs/screenshots.sh -->'
end='<!-- end of the quelm-cli examples -->'
grep -qF "$begin" "$guide" && grep -qF "$end" "$guide" || fail "$guide has no examples' markers"
sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' "$work/cli.txt" >"$work/cli.html"
awk -v begin="$begin" -v end="$end" -v examples="$work/cli.html" '
    $0 == begin { print; print "<pre>"; while ((getline line < examples) > 0) print line; print "</pre>"; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }
' "$guide" >"$work/guide.html"
cat "$work/guide.html" >"$guide"

echo "screenshots: written in $docs and $guide"

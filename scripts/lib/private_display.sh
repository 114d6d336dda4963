# Sourced by the scripts that run the windows on a virtual X server of their own.
# start_private_display WORK SCREEN starts Xvfb (SCREEN as WxHxDEPTH, no window
# manager) and sets server_pid and display (":N", a display the server picked free
# itself and named on descriptor 3); it keeps its notes in WORK and calls the
# caller's fail with the reason when the server does not start.
start_private_display() {
    local work="$1" screen="$2"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$work/display" 2>"$work/server.log" &
    server_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$server_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/server.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb named no display"
    display=":$(head -n 1 "$work/display")"
}

#!/usr/bin/env bash
# The systemd unit in contrib/: systemd-analyze finds nothing to say about it (where
# systemd is installed), and its ExecStartPre and ExecStart lines, with the unit's
# specifiers and settings filled in, record a virtual meter into numbered files and
# save the one being recorded at SIGTERM, as `systemctl stop` sends it.
#
#   service_unit_test.sh UNIT QUELM_CLI
set -euo pipefail
unit="$1"
cli="$2"
work="$(mktemp -d)"
meter_pid=""
cleanup() {
    [ -n "$meter_pid" ] && kill "$meter_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

instance="dev-ttyQuelm0"
if command -v systemd-analyze >/dev/null; then
    sed "s|/usr/bin/quelm-cli|$cli|g" "$unit" >"$work/quelm-record@$instance.service"
    said="$(systemd-analyze verify "$work/quelm-record@$instance.service" 2>&1)" ||
        fail "systemd-analyze verify: $said"
    [ -z "$said" ] || fail "systemd-analyze verify says: $said"
else
    echo "systemd-analyze is not installed: the unit's syntax is not checked"
fi

"$cli" simulate >"$work/device" &
meter_pid=$!
for _ in $(seq 50); do
    [ -s "$work/device" ] && break
    sleep 0.1
done
device="$(head -n 1 "$work/device")"
state="$work/state"
mkdir -p "$state/quelm"

# The unit's own lines, as systemd would run them: %f the device, %S the state root,
# %i the instance; one sample a second in files of two.
command_of() {
    sed -n "s/^$1=-\{0,1\}//p" "$unit" | sed -e "s|/usr/bin/quelm-cli|$cli|" \
        -e "s|%f|$device|g" -e "s|%S|$state|g" -e "s|%i|$instance|g" \
        -e 's|${QUELM_RATE}|1|g' -e 's|${QUELM_SPLIT}|2|g'
}
pre="$(command_of ExecStartPre)"
start="$(command_of ExecStart)"
[ -n "$pre" ] && [ -n "$start" ] || fail "the unit has no ExecStartPre or ExecStart line"

$pre || fail "ExecStartPre failed: $pre"
$start 2>"$work/progress" &
record_pid=$!
# Two whole files and part of a third; then the stop.
for _ in $(seq 200); do
    [ -f "$state/quelm/$instance-0002.RavDat" ] && break
    sleep 0.1
done
sleep 1.5
kill -TERM "$record_pid"
status=0
wait "$record_pid" || status=$?
[ "$status" -eq 0 ] || fail "ExecStart ended with status $status: $(cat "$work/progress")"
for n in 0001 0002 0003; do
    [ -f "$state/quelm/$instance-$n.RavDat" ] || fail "no $instance-$n.RavDat: $(ls "$state/quelm")"
done
if ls "$state/quelm" | grep -q 'journal$'; then
    fail "a journal was left: $(ls "$state/quelm")"
fi
echo "the unit verifies and records into $(ls "$state/quelm" | grep -c RavDat) files"

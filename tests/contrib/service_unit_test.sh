#!/usr/bin/env bash
# The systemd unit of the unattended logger (contrib/, installed by the package):
# systemd-analyze finds nothing to say about it (where systemd is installed); it records
# as the system user and group the package's sysusers.d file makes, into a folder and
# files that the group may read and others may not; and its ExecStartPre and ExecStart
# lines, with the unit's specifiers, settings and umask filled in, record a virtual meter
# into numbered files named after the logger and save the one being recorded at SIGTERM,
# as `systemctl stop` sends it.
#
#   service_unit_test.sh UNIT_TEMPLATE SYSUSERS QUELM_CLI
set -euo pipefail
template="$1"
sysusers="$2"
cli="$3"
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

# The unit as installed, quelm-cli named where it is.
unit="$work/quelm-record@.service"
sed "s|@QUELM_CLI@|$cli|g" "$template" >"$unit"
grep -q '@[A-Z_]*@' "$unit" && fail "a placeholder is left in the unit: $(grep '@[A-Z_]*@' "$unit")"
setting() { sed -n "s/^$1=//p" "$unit"; }

# Who records, and who reads: a user and group of the package's own (a dynamic user's
# recordings would lie in /var/lib/private, which only root may open).
[ "$(setting DynamicUser)" != yes ] || fail "the unit records as a dynamic user"
user="$(setting User)"
group="$(setting Group)"
[ -n "$user" ] && [ "$user" = "$group" ] || fail "User=$user and Group=$group: not one user and group"
read -r kind name _ <<<"$(grep -v '^#' "$sysusers" | grep -v '^$')"
[ "$kind" = u ] && [ "$name" = "$user" ] || fail "$sysusers does not make the user $user"
[ "$(setting StateDirectoryMode)" = 0750 ] || fail "the recordings' folder is not 0750"
[ "$(setting SupplementaryGroups)" = dialout ] || fail "the logger may not open serial ports"
umask_setting="$(setting UMask)"
[ -n "$umask_setting" ] || fail "the unit sets no umask"
for file in /etc/default/quelm-record '/etc/quelm/record-%i.env'; do
    grep -qxF "EnvironmentFile=-$file" "$unit" || fail "the unit does not read $file"
done

instance="hall"
if command -v systemd-analyze >/dev/null; then
    cp "$unit" "$work/quelm-record@$instance.service"
    said="$(systemd-analyze verify --man=no "$work/quelm-record@$instance.service" 2>&1)" ||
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
chmod "$(setting StateDirectoryMode)" "$state/quelm"

# The unit's own lines, as systemd would run them: %S the state root, %i the instance,
# the settings as an environment file gives them; one sample a second in files of two.
command_of() {
    sed -n "s/^$1=-\{0,1\}//p" "$unit" | sed -e "s|%S|$state|g" -e "s|%i|$instance|g" \
        -e "s|\${QUELM_DEVICE}|$device|g" -e 's|${QUELM_RATE}|1|g' -e 's|${QUELM_SPLIT}|2|g'
}
pre="$(command_of ExecStartPre)"
start="$(command_of ExecStart)"
[ -n "$pre" ] && [ -n "$start" ] || fail "the unit has no ExecStartPre or ExecStart line"
[[ "$start$pre" != *'$'* ]] || fail "a setting the unit uses is not filled in: $start"

(umask "$umask_setting" && $pre) || fail "ExecStartPre failed: $pre"
(umask "$umask_setting" && exec $start) 2>"$work/progress" &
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
    for extension in RavDat csv; do
        file="$state/quelm/$instance-$n.$extension"
        [ -f "$file" ] || fail "no $instance-$n.$extension: $(ls "$state/quelm")"
        # The group reads the recordings, others do not; only the logger writes them.
        [ "$(stat -c %a "$file")" = 640 ] || fail "$file has mode $(stat -c %a "$file"), not 640"
    done
done
if ls "$state/quelm" | grep -q 'journal$'; then
    fail "a journal was left: $(ls "$state/quelm")"
fi
echo "the unit verifies and records into $(ls "$state/quelm" | grep -c RavDat) files named $instance-NNNN"

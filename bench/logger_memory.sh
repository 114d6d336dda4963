#!/bin/sh
# Resident memory of the program with 100 records of 6000 samples loaded into
# the "Graph" window: `quelm FILE...` loads them all, takes a screenshot after
# a few seconds and quits; GNU time reports the largest resident size.
#   bench/logger_memory.sh [BUILD_DIR]
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One data file: "VELKOR", 6000 samples of five floats, units, start, rate,
# factor, "C", "m/s", gain 10, offset 0.
python3 - "$work/rec.RavDat" <<'PY'
import math, struct, sys
n = 6000
out = bytearray(b"\x06VELKOR") + struct.pack("<i", n)
for i in range(n):
    v = 30 + 20 * math.sin(i / 50)
    out += struct.pack("<5f", v, v + 5, v / 10, v * 2, v / 3)
out += bytes([0, 0]) + struct.pack("<6i", 2026, 12, 12, 10, 0, 0)
out += struct.pack("<i", 1) + struct.pack("<f", 1.0)
out += b"\x01C" + b"\x03m/s" + struct.pack("<ii", 10, 0)
open(sys.argv[1], "wb").write(out)
PY
i=1
while [ $i -le 100 ]; do
    cp "$work/rec.RavDat" "$work/rec$i.RavDat"
    i=$((i + 1))
done

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} HOME="$work" /usr/bin/time -v \
    "$build/quelm" --device "$work/no-device" --screenshot "$work/shot.png" \
    --screenshot-delay 3000 "$work"/rec[0-9]*.RavDat 2>"$work/time.txt" >/dev/null
grep -E "Maximum resident|Elapsed" "$work/time.txt"

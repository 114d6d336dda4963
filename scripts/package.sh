#!/usr/bin/env bash
# Builds Quelm's Debian package with CPack in its own build folder (./build-package:
# no tests, no precompiled headers, Debian's hardening flags), checks it with lintian,
# and proves it on this machine: installs it with apt-get, runs both programs from
# /usr/bin, checks the unattended logger's unit and user, removes it with --purge and
# checks that none of its files is left. The machine's packages end as they were: when
# Quelm was installed before, the new package is installed again in its place (as
# `apt install` of it would have); when it was not, nothing of the proof stays (the
# packages the install pulled in, and the logger's user, go again). Ends with the
# package's path.
# Installs what is missing first; apt-get needs root, or sudo.
# Usage: scripts/package.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUELM_PACKAGE_BUILD_DIR:-$root/build-package}"
"$root/scripts/ensure-deps.sh" package
started=$SECONDS

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
fail() {
    echo "package.sh: $*" >&2
    exit 1
}

# Every file and folder of the package readable by all, as Debian wants.
umask 022
if [ ! -f "$build/build.ninja" ]; then
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    # Built as Debian builds its packages: fortified, with a read-only relocation table;
    # and without precompiled headers, so every source shows it includes what it uses.
    flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUELM_BUILD_TESTS=OFF -DQUELM_BUILD_BENCH=OFF -DQUELM_PRECOMPILED_HEADERS=OFF "${launcher[@]}" \
        -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
fi
cmake --build "$build" --parallel "${QUELM_JOBS:-$(nproc)}"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" ||
    fail "cpack failed: $(cat "$build/cpack.log")"
debs=("$build"/package/quelm_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb="${debs[0]}"

echo "lintian $(basename "$deb"):"
lintian_said="$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
echo "${lintian_said:-  (nothing to say)}"
if grep -q '^E: ' <<<"$lintian_said"; then
    fail "lintian finds errors in the package"
fi

# The proof, in a home of its own: the programs write settings and caches there.
work="$(mktemp -d)"
export DEBIAN_FRONTEND=noninteractive
# What the proof may change, as it was before: Quelm itself, the logger's user and the
# packages an install would pull in besides Quelm.
installed_before="$(dpkg-query -W -f='${db:Status-Status} ${Version}' quelm 2>/dev/null || true)"
if [[ "$installed_before" == installed* ]]; then
    installed_before="${installed_before#installed }"
else
    installed_before=""
fi
user_before=false
if getent passwd quelm >/dev/null; then
    user_before=true
fi
mapfile -t pulled_in < <(apt-get -s install "$deb" 2>/dev/null |
    sed -n 's/^Inst \([^ ]*\) .*/\1/p' | grep -vx quelm || true)
installed=false
restored=false
# Leaves the machine's packages as they were found: Quelm installed again (the new
# package) if it was before; otherwise Quelm, the packages it pulled in that nothing
# else needs, and the user its package made, gone.
restore() {
    if $restored; then
        return
    fi
    restored=true
    if [ -n "$installed_before" ]; then
        if ! dpkg-query -W -f='${db:Status-Status}' quelm 2>/dev/null | grep -qx installed; then
            "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >"$work/restore.log" 2>&1 ||
                echo "package.sh: could not install Quelm again: $(cat "$work/restore.log")" >&2
        fi
        return
    fi
    if $installed; then
        "${sudo_cmd[@]}" apt-get remove --purge -y -qq quelm >/dev/null || true
        installed=false
    fi
    if [ ${#pulled_in[@]} -gt 0 ]; then
        local removable=() package
        mapfile -t removable < <(apt-get -s autoremove 2>/dev/null |
            sed -n 's/^Remv \([^ ]*\) .*/\1/p')
        local ours=()
        for package in "${pulled_in[@]}"; do
            if printf '%s\n' "${removable[@]}" | grep -qx "$package"; then
                ours+=("$package")
            fi
        done
        if [ ${#ours[@]} -gt 0 ]; then
            "${sudo_cmd[@]}" apt-get remove --purge -y -qq "${ours[@]}" >/dev/null || true
        fi
    fi
    if ! $user_before && getent passwd quelm >/dev/null; then
        "${sudo_cmd[@]}" userdel quelm 2>/dev/null || true
        if getent group quelm >/dev/null; then
            "${sudo_cmd[@]}" groupdel quelm 2>/dev/null || true
        fi
    fi
}
cleanup() {
    restore
    rm -rf "$work"
}
trap cleanup EXIT
home="$work/home"
mkdir -p "$home"
in_home() {
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" "$@"
}

if [ -n "$installed_before" ]; then
    echo "quelm $installed_before is installed: the new package takes its place at the end"
fi
"${sudo_cmd[@]}" apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(cat "$work/apt.log")"
installed=true
mapfile -t package_paths < <(dpkg -L quelm)

in_home /usr/bin/quelm-cli --help >/dev/null || fail "quelm-cli --help failed"
in_home /usr/bin/quelm-cli record --simulate --rate 1 --count 3 --quiet -o "$work/r" ||
    fail "quelm-cli record --simulate failed"
in_home /usr/bin/quelm-cli render "$work/r.RavDat" -o "$work/r.png" || fail "quelm-cli render failed"
[ "$(head -c 8 "$work/r.png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] ||
    fail "quelm-cli render wrote no PNG"
in_home xvfb-run -a /usr/bin/quelm --help >/dev/null || fail "quelm --help failed"
# The window itself, on the virtual meter: it shows, saves a picture of itself and ends.
in_home xvfb-run -a /usr/bin/quelm --simulate --screenshot "$work/window.png" 2>"$work/quelm.log" ||
    fail "quelm did not start: $(cat "$work/quelm.log")"
[ -s "$work/window.png" ] || fail "quelm saved no picture of its window"
# The unattended logger: its unit where systemd finds it, clean, and the user it records
# as, which the package made.
unit=/usr/lib/systemd/system/quelm-record@.service
[ -f "$unit" ] || fail "the package has no $unit"
if command -v systemd-analyze >/dev/null; then
    said="$(systemd-analyze verify --man=no "$unit" 2>&1)" || fail "systemd-analyze verify: $said"
    [ -z "$said" ] || fail "systemd-analyze verify says: $said"
fi
if command -v systemd-sysusers >/dev/null; then
    getent passwd quelm >/dev/null || fail "the package made no user quelm"
fi

"${sudo_cmd[@]}" apt-get remove --purge -y -qq quelm >"$work/apt.log" 2>&1 ||
    fail "apt-get remove --purge: $(cat "$work/apt.log")"
installed=false
# No file of the package is left; a folder only where another package keeps its own.
for path in "${package_paths[@]}"; do
    if [ -d "$path" ]; then
        if ! dpkg -S "$path" >/dev/null 2>&1 && [ -z "$(ls -A "$path")" ]; then
            fail "left behind: the empty folder $path"
        fi
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "left behind: $path"
    fi
done

restore
if [ -n "$installed_before" ]; then
    echo "installed, run, removed without a trace and installed again in $((SECONDS - started)) s: $deb"
else
    echo "installed, run and removed without a trace in $((SECONDS - started)) s: $deb"
fi

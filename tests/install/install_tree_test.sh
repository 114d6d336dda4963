#!/usr/bin/env bash
# `cmake --install` into a DESTDIR, under a prefix other than the default, lays out a
# working desktop program: every file in its place, the desktop entry, the metainfo and
# the man pages clean by their validators, the installed quelm-cli running, the data
# file type recognising a real recording by its content, and the unattended logger's
# unit running the installed quelm-cli as the user the package makes.
#
#   install_tree_test.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake="$1"
build="$2"
app_id="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in desktop-file-validate appstreamcli man update-mime-database gio; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/ensure-deps.sh"
done

prefix=/opt/quelm-install-test
root="$work/root"
DESTDIR="$root" "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/install.log")"
installed="$root$prefix"
share="$installed/share"

# Every file, and in bin/ nothing but the two programs.
sizes=(16 24 32 48 64 128 256)
expected=(
    bin/quelm bin/quelm-cli
    share/quelm/Quelm.html
    "share/applications/$app_id.desktop"
    "share/mime/packages/$app_id.xml"
    "share/metainfo/$app_id.metainfo.xml"
    share/man/man1/quelm.1 share/man/man1/quelm-cli.1
    "share/icons/hicolor/scalable/apps/$app_id.svg"
    lib/systemd/system/quelm-record@.service lib/sysusers.d/quelm.conf
    share/man/man8/quelm-record@.service.8
)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for file in "${expected[@]}"; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ "$(ls "$installed/bin")" = "$(printf 'quelm\nquelm-cli')" ] ||
    fail "bin/ holds more than the programs: $(ls "$installed/bin")"
# The user guide is where the program looks for it: ../share/quelm beside bin/.
[ -f "$installed/bin/../share/quelm/Quelm.html" ] || fail "the guide is not at ../share/quelm"

# Each PNG is as large as its folder says: width and height in the IHDR chunk.
for size in "${sizes[@]}"; do
    png="$share/icons/hicolor/${size}x$size/apps/$app_id.png"
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$width $height" = "$size $size" ] || fail "$png is ${width}x$height"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is no SVG"

# The desktop entry: clean, and naming what is installed.
entry="$share/applications/$app_id.desktop"
said="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate says: $said"
mime_type="$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$share/mime/packages/$app_id.xml")"
grep -qx "MimeType=$mime_type;" "$entry" || fail "the entry's MimeType is not $mime_type"
grep -qx "Icon=$app_id" "$entry" || fail "the entry's Icon is not $app_id"
exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "$installed/bin/$exec_program" ] || fail "the entry runs $exec_program, which is not installed"

# The metainfo: valid, without a warning or a hint.
said="$(appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" 2>&1)" ||
    fail "appstreamcli validate: $said"
if grep -E '^[EWI]: ' <<<"$said"; then
    fail "appstreamcli validate says: $said"
fi

# The man pages render without a warning and give every option with its value.
for page in man1/quelm.1 man1/quelm-cli.1 man8/quelm-record@.service.8; do
    name="$(basename "$page")"
    name="${name%.*}"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/$page" \
        >"$work/$name.txt" 2>"$work/$name.warnings" || fail "man -l $page failed"
    if [ -s "$work/$name.warnings" ]; then
        fail "man -l $page warns: $(cat "$work/$name.warnings")"
    fi
    [ -s "$work/$name.txt" ] || fail "man -l $page shows nothing"
done
cli="$installed/bin/quelm-cli"
"$cli" --help >"$work/cli-help" || fail "the installed quelm-cli --help failed"
commands="$(sed -n 's/^  \([a-z]*\) .*/\1/p' "$work/cli-help")"
[ -n "$commands" ] || fail "the installed quelm-cli --help lists no command"
joined_page() { tr -s ' \n' ' ' <"$work/$1.txt"; }
options_of() { grep -oE -- '--[a-z-]+( <[^>]+>)?' | sed 's/[<>]//g'; }
for command in $commands; do
    "$cli" "$command" --help | options_of | while read -r option; do
        joined_page quelm-cli | grep -qF -- "$option" ||
            fail "quelm-cli.1 does not give $command's $option"
    done
done
"$installed/bin/quelm" --help | options_of | while read -r option; do
    joined_page quelm | grep -qF -- "$option" || fail "quelm.1 does not give $option"
done

# The unattended logger: its unit runs the installed quelm-cli, as the user and group
# the installed sysusers.d file makes, and names its man page, which the other pages
# point to.
unit="$installed/lib/systemd/system/quelm-record@.service"
runs="$(sed -n 's/^ExecStart=\([^ ]*\) .*/\1/p' "$unit")"
[ "$runs" = "$prefix/bin/quelm-cli" ] || fail "the unit runs $runs, not $prefix/bin/quelm-cli"
[ -x "$root$runs" ] || fail "the unit's $runs is not installed"
user="$(sed -n 's/^User=//p' "$unit")"
grep -qE "^u $user " "$installed/lib/sysusers.d/quelm.conf" ||
    fail "lib/sysusers.d/quelm.conf does not make the unit's user $user"
grep -qx 'Documentation=man:quelm-record@.service(8)' "$unit" || fail "the unit names no man page"
joined_page quelm-cli | grep -qF 'quelm-record@.service(8)' ||
    fail "quelm-cli.1 does not point to quelm-record@.service(8)"

# The data file type: a copy of the installed MIME package, made into a database beside
# the system's, recognises a recording by its name and, named otherwise, by its content.
mime_root="$work/mime-root/share"
mkdir -p "$mime_root"
cp -r "$share/mime" "$mime_root/"
search_path=(XDG_DATA_DIRS="$mime_root:/usr/share" XDG_DATA_HOME="$work/no-data-home")
said="$(env "${search_path[@]}" update-mime-database "$mime_root/mime" 2>&1)" ||
    fail "update-mime-database: $said"
[ -z "$said" ] || fail "update-mime-database says: $said"
"$cli" record --simulate --rate 1 --count 1 --quiet -o "$work/recording" ||
    fail "the installed quelm-cli could not record the virtual meter"
cp "$work/recording.RavDat" "$work/named-otherwise"
printf 'not a recording\n' | tee "$work/by-name.CH4" >"$work/by-name.ravdat"
content_type() {
    env "${search_path[@]}" gio info -a standard::content-type "$1" |
        sed -n 's/.*standard::content-type: //p'
}
for file in recording.RavDat named-otherwise by-name.CH4 by-name.ravdat; do
    found="$(content_type "$work/$file")"
    [ "$found" = "$mime_type" ] || fail "$file is taken for '$found', not $mime_type"
done
echo "the install tree under $prefix is complete and clean"

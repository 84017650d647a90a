#!/usr/bin/env bash
# The Debian package as a user meets it: builds it (scripts/package.sh),
# checks that every file lies where the desktop and the programs look for it,
# validates the desktop files it ships, installs it with apt-get, starts the
# installed editor with a font file and with a damaged one, and removes the
# package again. Installing needs root (CI runs as root on a throwaway
# machine); without it the test ends after the checks of the package itself.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

section "Package: build"
bash "$PIXARO_ROOT/scripts/package.sh"
debs=("$PIXARO_ROOT"/build-package/pixaro_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one pixaro_<version>_amd64.deb, found: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "pixaro_${version}_amd64.deb" ] || fail "package file name $(basename "$deb")"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

work=$(mktemp -d)
editor=
cleanup() {
    if [ -n "$editor" ]; then kill "$editor" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

section "Package: contents"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$work/contents"

# No maintainer scripts: Debian's triggers refresh the menu, MIME and icon caches.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "control files: $control"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libfreetype6 libstdc++6 qt6-qpa-plugins; do
    tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$library" || fail "Depends lacks $library: $depends"
done

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
app=org.pixaro.Pixaro
expected=(
    usr/bin/pixaro
    "usr/lib/$multiarch/pixaro/plugins/Chipsmith/libChipsmith.so"
    "usr/lib/$multiarch/pixaro/plugins/Chipsmith/libChipsmithDialogs.so"
    usr/share/pixaro/5x7.pxro
    "usr/share/applications/$app.desktop"
    "usr/share/mime/packages/$app.xml"
    "usr/share/metainfo/$app.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app.svg"
    usr/share/doc/pixaro/copyright
)
for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
expected+=(usr/bin/pixaro-convert)
for path in "${expected[@]}"; do
    grep -q " \./$path\$" "$work/contents" || fail "$path is not in the package"
done
echo "All ${#expected[@]} expected files are in the package."

# The desktop finds the program, the icon and the MIME type by the names the
# desktop entry gives.
root="$work/root"
dpkg-deb --extract "$deb" "$root"
entry="$root/usr/share/applications/$app.desktop"
key() { sed -n "s/^$1=//p" "$entry"; }
[ -x "$root/usr/bin/$(key Exec | cut -d' ' -f1)" ] || fail "Exec=$(key Exec) names no program in /usr/bin"
icon=$(key Icon)
for size in 16 24 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size} px icon named $icon"
done
for type in $(key MimeType | tr ';' ' '); do
    grep -q "type=\"$type\"" "$root"/usr/share/mime/packages/*.xml || fail "MIME type $type is not defined"
done
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$root/usr/share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo file does not launch $app.desktop"

# The programs look for their font and plug-ins in the package, never in a
# build tree. Qt keeps string literals in UTF-16, hence both encodings.
texts() { strings -a "$1"; strings -a -e l "$1"; }
for program in "$root"/usr/bin/*; do
    name=$(basename "$program")
    while read -r path; do
        [ -e "$root$path" ] || fail "$name looks for $path, which the package lacks"
        echo "$name reads $path"
    done < <(texts "$program" | grep -E '^/.*(/pixaro/|\.pxro$)' | sort -u)
    if texts "$program" | grep -qF "$PIXARO_ROOT/build"; then
        fail "$name names the build tree"
    fi
done

# Programs and plug-ins find their libraries where the system keeps them.
while read -r elf; do
    if readelf -d "$elf" | grep -qE '\((RPATH|RUNPATH)\)'; then
        fail "${elf#"$root"} carries a library search path"
    fi
done < <(find "$root" -type f \( -perm -u+x -o -name '*.so' \))

section "Package: desktop files validated"
bash "$PIXARO_ROOT/scripts/validate-desktop-files.sh" "$entry" "$root/usr/share/metainfo/$app.metainfo.xml"

section "Package: install, start, remove"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing the package needs root; its contents were checked above."
    exit 0
fi

# apt-get without dpkg's progress counter, which fills a log line with returns.
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@" 2>&1 | tr '\r' '\n' | { grep -v -e '^(Reading database' -e '^$' || true; }
}
remove_package() {
    apt_get remove pixaro >/dev/null || true
}
trap 'cleanup; remove_package' EXIT
# Everything it depends on was installed for the build; recommended packages
# (Wayland support) would be a download.
apt_get install --no-install-recommends "$deb"
dpkg-query -W -f='${Package} ${Version} ${Status}\n' pixaro
[ "$(command -v pixaro)" = /usr/bin/pixaro ] || fail "pixaro is not /usr/bin/pixaro on the PATH"

# Double-clicking a .pxro file: the triggers of shared-mime-info and
# desktop-file-utils have registered the type and the program for it.
grep -q "application/x-pixaro-font:\*\.pxro" /usr/share/mime/globs2 || fail "the MIME database does not know *.pxro"
grep -q "application/x-pixaro-font=.*$app.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not open application/x-pixaro-font with $app.desktop"
echo "*.pxro is application/x-pixaro-font and opens with $app.desktop"

runtime="$work/runtime"
mkdir -m 700 "$runtime"
# The installed programs run in a home of their own: what the editor
# remembers (recent files, its window, recovery files) must not reach the
# settings of whoever runs the tests.
home="$work/home"
mkdir -p "$home"
user_settings="${XDG_CONFIG_HOME:-$HOME/.config}/Pixaro/Pixaro.conf"
user_settings_before=$(stat -c '%Y %s' "$user_settings" 2>/dev/null || echo none)
quiet_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    XDG_CACHE_HOME="$home/.cache" QT_LOGGING_RULES='*.warning=false')

printed=$("${quiet_env[@]}" pixaro --version)
echo "pixaro --version: $printed"
[ "$printed" = "pixaro $version" ] || fail "pixaro --version printed '$printed', not 'pixaro $version'"

# Starts the installed editor on FILE and waits (20 s at most) until its error
# stream holds LINES lines, the last of which ends the start-up; lets the
# window run a moment, ends the editor and shows what it wrote.
errors="$work/errors"
run_editor() {
    local file=$1 lines=$2 waited=0
    "${quiet_env[@]}" pixaro -platform offscreen "$file" 2>"$errors" &
    editor=$!
    until [ "$(grep -c '' "$errors")" -ge "$lines" ]; do
        kill -0 "$editor" 2>/dev/null || { cat "$errors"; fail "the editor ended during start-up on $file"; }
        [ "$waited" -lt 200 ] || { cat "$errors"; fail "no start-up lines after 20 s on $file"; }
        sleep 0.1
        waited=$((waited + 1))
    done
    sleep 0.5
    kill -0 "$editor" 2>/dev/null || fail "the editor ended with its window up on $file"
    kill "$editor"
    wait "$editor" 2>/dev/null || true
    editor=
    echo "pixaro -platform offscreen $(basename "$file"), on the error stream:"
    sed 's/^/    /' "$errors"
    [ "$(grep -c '' "$errors")" -eq "$lines" ] || fail "more lines than expected on the error stream"
}

# The plug-in lines prove the installed plug-in was found where the editor looks.
plugin_lines=$'Unknown error\nLoaded plugin \nAVR'
cp /usr/share/pixaro/5x7.pxro "$work/lcd.pxro"
run_editor "$work/lcd.pxro" 3
[ "$(cat "$errors")" = "$plugin_lines" ] || fail "unexpected start-up lines for a font file"

printf 'not a font' >"$work/damaged.pxro"
run_editor "$work/damaged.pxro" 4
[ "$(head -n 3 "$errors")" = "$plugin_lines" ] || fail "unexpected start-up lines for a damaged file"
sed -n 4p "$errors" |
    grep -qE "^pixaro: (Could not load $work/damaged\.pxro: .+|$work/damaged\.pxro is not a font Pixaro reads: .+)" ||
    fail "no reason given for the damaged file"

[ "$(stat -c '%Y %s' "$user_settings" 2>/dev/null || echo none)" = "$user_settings_before" ] ||
    fail "the installed editor wrote the settings of the user running the tests"

if [ -x /usr/bin/pixaro-convert ]; then
    echo "pixaro-convert --version: $("${quiet_env[@]}" pixaro-convert --version)"
fi

apt_get remove pixaro
[ ! -e /usr/bin/pixaro ] || fail "/usr/bin/pixaro is still there after removing the package"
if grep -q "application/x-pixaro-font" /usr/share/mime/globs2; then
    fail "the MIME type outlived the package"
fi
trap cleanup EXIT
echo "package test: passed"

#!/usr/bin/env bash
# Checks the Debian package: every file that `cmake --install` and the package
# promise is there, the desktop entry, metainfo, MIME type and manual pages pass
# their validators, the dependencies are named, the programs are release builds
# without sanitizers (velmora-cli without Qt's GUI), velmora-cli's bash
# completion completes, and `cmake --install` puts the same files in place.
#   check.sh PACKAGE.deb BUILD_DIR
set -euo pipefail

deb=$(realpath "$1")
build=$(realpath "$2")
id=io.velmora.Velmora
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}

root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr

expected=(
  bin/velmora
  bin/velmora-cli
  share/man/man1/velmora-cli.1.gz
  share/bash-completion/completions/velmora-cli
  share/applications/$id.desktop
  share/mime/packages/$id.xml
  share/metainfo/$id.metainfo.xml
  share/man/man1/velmora.1.gz
  share/doc/velmora/copyright
  share/doc/velmora/LICENSE
  share/doc/velmora/README.md
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -f "$usr/$file" ] || fail "missing /usr/$file"
done
# Nothing else: no test programs, no icon tool, no static libraries.
unexpected=$(cd "$usr" && find . -type f | sed 's|^\./||' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$unexpected" ] || fail "files not expected in the package: $unexpected"

for size in "${sizes[@]}"; do
  file -b "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" |
    grep -q "^PNG image data, $size x $size," || fail "the ${size}x${size} icon is not a $size px PNG"
done

# The programs: stripped release builds, linked to no sanitizer runtime.
for program in velmora velmora-cli; do
  [ -x "$usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
  file -b "$usr/bin/$program" | grep -q 'ELF 64-bit.*x86-64.*, stripped' ||
    fail "/usr/bin/$program is not a stripped x86-64 program"
  if readelf -d "$usr/bin/$program" | grep -E 'NEEDED.*lib(asan|ubsan|tsan|lsan)'; then
    fail "/usr/bin/$program is linked to a sanitizer runtime"
  fi
done
# velmora-cli has no widget: Qt Core at most.
if readelf -d "$usr/bin/velmora-cli" | grep -E 'NEEDED.*libQt6(Gui|Widgets)'; then
  fail "/usr/bin/velmora-cli is linked to Qt's GUI"
fi

echo "== dependencies"
[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "the package is not named velmora"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "the package is not for amd64"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for dependency in fonts-liberation libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
  grep -qxF "$dependency" <<<"$names" || fail "Depends does not name $dependency"
done

echo "== desktop-file-validate"
report=$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1) ||
  fail "desktop-file-validate: $report"
if grep -E ': (error|warning):' <<<"$report"; then fail "desktop-file-validate warns"; fi
[ -z "$report" ] || echo "$report"
grep -qx 'Exec=velmora %f' "$usr/share/applications/$id.desktop" || fail "Exec is not 'velmora %f'"
grep -qx 'MimeType=application/x-hellogb-state;' "$usr/share/applications/$id.desktop" ||
  fail "the desktop entry does not name the state MIME type"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "the desktop entry's icon is not $id"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate-tree --no-net "$root"

echo "== shared MIME database"
mkdir -p "$work/mime/packages"
cp "$usr/share/mime/packages/$id.xml" "$work/mime/packages/"
update-mime-database "$work/mime" 2>"$work/mime.log" || fail "update-mime-database: $(cat "$work/mime.log")"
for n in 0 1 2 3 4 5 6 7 8 9; do
  grep -q "^[0-9]*:application/x-hellogb-state:\*\.gs$n$" "$work/mime/globs2" ||
    fail "*.gs$n is not application/x-hellogb-state"
done

echo "== manual page"
warnings=$(zcat "$usr/share/man/man1/velmora.1.gz" | groff -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || fail "groff warns on velmora.1: $warnings"
page=$(zcat "$usr/share/man/man1/velmora.1.gz" | groff -man -Tutf8 -P -cbou 2>/dev/null)
for text in '--help' '--version' 'Velmora/backups' 'EXIT STATUS'; do
  grep -qF -- "$text" <<<"$page" || fail "the manual page does not mention $text"
done

warnings=$(zcat "$usr/share/man/man1/velmora-cli.1.gz" | groff -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || fail "groff warns on velmora-cli.1: $warnings"
page=$(zcat "$usr/share/man/man1/velmora-cli.1.gz" | groff -man -Tutf8 -P -cbou 2>/dev/null)
for text in 'show FILE' 'set FILE' 'diff A B' 'check FILE' 'member export' '--dry-run' \
  'EXIT STATUS' 'Velmora/backups'; do
  grep -qF -- "$text" <<<"$page" || fail "velmora-cli's manual page does not mention $text"
done

echo "== velmora-cli's bash completion"
completion=$usr/share/bash-completion/completions/velmora-cli
bash -n "$completion" || fail "the bash completion does not parse"
complete_words() {
  # shellcheck disable=SC1090
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _velmora_cli; printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" "$@"
}
[ "$(complete_words velmora-cli ch)" = check ] || fail "the completion does not complete commands"
complete_words "$usr/bin/velmora-cli" set red.gs0 mone | grep -qx 'money=' ||
  fail "the completion does not complete the keys of set"
complete_words "$usr/bin/velmora-cli" show red.gs0 --only pa | grep -qx party ||
  fail "the completion does not complete the sections of show"

echo "== cmake --install"
cmake --install "$build" --prefix "$work/prefix/usr" >/dev/null
diff <(cd "$root" && find . -type f | sort) <(cd "$work/prefix" && find . -type f | sort) ||
  fail "cmake --install and the package install different files"

echo "== velmora --version without a display"
if version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  timeout 10 "$usr/bin/velmora" --version 2>/dev/null); then
  [ "$version" = "Velmora 1.0" ] || fail "--version printed '$version'"
  echo "$version"
else
  fail "velmora --version did not answer with status 0 without a display"
fi

echo "== velmora-cli without a display"
if version=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$usr/bin/velmora-cli" --version 2>/dev/null); then
  [ "$version" = "velmora-cli 1.0" ] || fail "velmora-cli --version printed '$version'"
  echo "$version"
else
  fail "velmora-cli --version did not answer with status 0"
fi
status=0
env -u DISPLAY timeout 10 "$usr/bin/velmora-cli" frob >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "velmora-cli with a wrong command line exits with $status, not 2"

echo "Package check passed: $(basename "$deb")"

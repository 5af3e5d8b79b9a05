#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what a shop installs from it:
#   deb_package_test.sh BUILD_DIR VERSION PROGRAM...
# the package's name, control fields and contents; every library a program links comes from a
# package it depends on and resolves; storedb from the unpacked package makes a demo store; and
# lintian (when installed) finds no error. Exits 77 (skipped) without dpkg-deb or dpkg-shlibdeps.
set -euo pipefail
build=$1
version=$2
shift 2
programs=("$@")

for tool in dpkg-deb dpkg-shlibdeps cpack objdump; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian's dpkg-dev and binutils; scripts/setup-deps installs them)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/ordering-suite_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $deb; cpack made: $(ls "$work/out")" >&2
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ordering-suite ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
# The package names of the Depends field, without versions and alternatives' bars.
depend_names=" $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g; /^$/d' | tr '\n' ' ')"
for needed in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins fonts-ipafont-gothic; do
  [[ "$depend_names" == *" $needed "* ]] || fail "Depends lacks $needed: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/share/doc/ordering-suite/README.md usr/share/doc/ordering-suite/copyright \
  usr/share/doc/ordering-suite/changelog.gz usr/share/man/man7/ordering-suite.7.gz; do
  [ -s "$root/$file" ] || fail "the package lacks /$file"
done
for program in "${programs[@]}"; do
  exe=$root/usr/bin/$program
  if [ ! -x "$exe" ]; then
    fail "the package lacks /usr/bin/$program"
    continue
  fi
  [ -s "$root/usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
  [ "$program" = storedb ] && continue
  id=$(echo "$program" | tr '[:upper:]' '[:lower:]')
  [ -s "$root/usr/share/applications/$id.desktop" ] || fail "no menu entry for $program"
  [ -s "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no icon for $program"
done
# Nothing of the build leaks into the package: no folder outside /usr, no static library.
stray=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr; cd "$root" && find . -name '*.a')
[ -z "$stray" ] || fail "the package holds $stray"

# Every library a program links resolves, and is owned by a package the .deb depends on.
for program in "${programs[@]}"; do
  exe=$root/usr/bin/$program
  [ -x "$exe" ] || continue
  if ldd "$exe" | grep -q 'not found'; then
    fail "$program misses libraries: $(ldd "$exe" | grep 'not found' | tr -s ' \t' ' ')"
  fi
  while read -r needed; do
    # "lib => /path (address)", or "/path/lib (address)" for the dynamic loader.
    path=$(ldd "$exe" | awk -v lib="$needed" '$1 == lib { print $3 } $1 ~ ("/" lib "$") { print $1 }' | head -1)
    if [ -z "$path" ]; then
      fail "$program links $needed, which ldd does not resolve"
      continue
    fi
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1 || true)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1 || true)
    if [ -z "$owner" ]; then
      fail "$program links $needed ($path), which no installed package owns"
    elif [[ "$depend_names" != *" $owner "* ]]; then
      fail "$program links $needed from $owner, which the package does not depend on ($depends)"
    fi
  done < <(objdump -p "$exe" | awk '$1 == "NEEDED" { print $2 }')
done

# The packaged storedb makes a demo store, its database driver found where Depends puts it.
if ! "$root/usr/bin/storedb" demo "$work/demo" --goods 200 >"$work/demo.log" 2>&1; then
  fail "the packaged storedb did not make a demo: $(cat "$work/demo.log")"
elif [ ! -s "$work/demo/DATA/VMPOS.sqlite" ]; then
  fail "the packaged storedb made no store database"
fi

if command -v lintian >/dev/null; then
  if ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
    fail "lintian finds errors: $(grep '^E:' "$work/lintian.log" || cat "$work/lintian.log")"
  fi
else
  echo "lintian is not installed: the package is not linted (scripts/setup-deps installs it)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Installed-Size) KiB installed, every check passed"

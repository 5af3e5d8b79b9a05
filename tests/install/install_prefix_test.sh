#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop user gets from it:
#   install_prefix_test.sh BUILD_DIR PROGRAM...
# every program in bin/ with all its libraries found, one valid menu entry per window program
# whose command and icon are installed, the manual page and the README, and the installed
# storedb making a demo installation whose F9 program is the installed Formprint, on which the
# installed window programs start and keep running.
set -euo pipefail
build=$1
shift
programs=("$@")

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf -- "$work"
}
trap cleanup EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}

for program in "${programs[@]}"; do
  exe=$prefix/bin/$program
  if [ ! -x "$exe" ]; then
    fail "$exe is not installed"
    continue
  fi
  if ldd "$exe" | grep -q 'not found'; then
    fail "$exe misses libraries: $(ldd "$exe" | grep 'not found' | tr -s ' \t' ' ')"
  fi
done

apps=$prefix/share/applications
icons=$prefix/share/icons/hicolor/scalable/apps
for program in "${programs[@]}"; do
  [ "$program" = storedb ] && continue
  id=$(echo "$program" | tr '[:upper:]' '[:lower:]')
  entry=$apps/$id.desktop
  if [ ! -f "$entry" ]; then
    fail "no menu entry $entry for $program"
    continue
  fi
  if ! out=$(desktop-file-validate "$entry" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate $entry: $out"
  fi
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ "$exec_cmd" = "$program" ] || fail "$entry runs '$exec_cmd', not $program"
  [ -x "$prefix/bin/$exec_cmd" ] || fail "$entry runs $exec_cmd, which is not in $prefix/bin"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  if [ ! -s "$icons/$icon.svg" ]; then
    fail "$entry shows the icon $icon, which is not in $icons"
  elif ! grep -q '<svg ' "$icons/$icon.svg"; then
    fail "$icons/$icon.svg is not an SVG picture"
  fi
done
# No menu entry for a program that was not installed.
for entry in "$apps"/*.desktop; do
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$prefix/bin/$exec_cmd" ] || fail "$entry runs $exec_cmd, which is not installed"
done

man_page=$work/ordering-suite.7
gzip -dc "$prefix/share/man/man7/ordering-suite.7.gz" >"$man_page" 2>/dev/null || true
if [ ! -s "$man_page" ]; then
  fail "no manual page $man_page"
elif command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$man_page" 2>&1 || true)
  [ -z "$warnings" ] || fail "groff finds faults in $man_page: $warnings"
fi
grep -q 'registry.ini' "$man_page" || fail "$man_page lacks the registry file"
grep -q '^## Setting up a real store' "$prefix/share/doc/ordering-suite/README.md" ||
  fail "the README with the set-up notes is not in share/doc"

# The installed set-up tool makes a demo on which the installed programs run.
demo=$work/demo
if ! "$prefix/bin/storedb" demo "$demo" >"$work/demo.log" 2>&1; then
  fail "storedb demo: $(cat "$work/demo.log")"
else
  slip=$(grep -i '^SlipProgramName=' "$demo/Procura.INI" | cut -d= -f2- | tr -d '\r')
  if printf '%s\n' "${programs[@]}" | grep -qx Formprint; then
    [ "$slip" = "$prefix/bin/Formprint" ] || fail "the demo's F9 program is '$slip', not the installed Formprint"
  fi
  mkdir -p "$work/runtime"
  chmod 700 "$work/runtime"
  for program in "${programs[@]}"; do
    [ "$program" = storedb ] && continue
    VMPOS_REGISTRY=$demo/registry.ini XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
      "$prefix/bin/$program" >"$work/$program.log" 2>&1 &
    pids+=($!)
  done
  sleep 2
  i=0
  for program in "${programs[@]}"; do
    [ "$program" = storedb ] && continue
    pid=${pids[$i]}
    i=$((i + 1))
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && rc=0 || rc=$?
      fail "the installed $program ended at once (exit $rc): $(cat "$work/$program.log")"
    fi
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures fault(s) in the installation" >&2
  exit 1
fi
echo "installed ${programs[*]} into a prefix: menu entries, icons, manual page and programs are fine"

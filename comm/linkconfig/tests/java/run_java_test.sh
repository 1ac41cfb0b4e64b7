#!/bin/sh
# Compiles the Java test classes and runs them against the staged library, in
# private run-time and configuration folders.
set -e
src=$1; libdir=$2; work=$(mktemp -d)
# The communication daemon the library starts on demand is stopped with the
# run's folders.
trap '"$libdir/../bin/hostdaemon" /exit >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
mkdir -p "$work/classes" "$work/run" "$work/config" "$work/tmp" "$work/home"
# A fresh home, which sees the installed tree's machine registry.
export HOME="$work/home" OSTRIN_RUNTIME_DIR="$work/run" OSTRIN_CONFIG_DIR="$work/config"
export MERROWTMPDIR="$work/tmp" MERROWINIDIR="$work/config" QT_QPA_PLATFORM=offscreen
unset MERROWCCSID MERROW_OPEN_SCAN OSTRIN_MACHINE_STORE OSTRIN_STATE_DIR OSTRIN_HOME
javac -d "$work/classes" "$src"/linkconfig.java "$src"/MerrowServerManagerCheck.java \
  "$src"/com/vantrel/devkit/systems/tarsin/MerrowServerManager.java
if [ -z "${SANITIZER_RUNTIME:-}" ]; then
  java -Xss4m -Djava.library.path="$libdir" -cp "$work/classes" linkconfig
  exit
fi
# Sanitizer build: the Java process gets the shared sanitizer runtime. The
# programs the library starts carry their own, which cannot share a process
# with it, so the daemon is started here first, outside the preload. The Java
# machine handles its own memory faults and frees little at exit: the runtime
# leaves both to it and checks memory errors only.
"$libdir/../bin/hostdaemon" >/dev/null 2>&1 &
i=0
until [ -e "$work/run/shm.%2FSHAREMEM%2FMerrowDaemon%2FUnique" ]; do
  i=$((i + 1)); [ "$i" -le 100 ] || { echo "the daemon did not start" >&2; exit 1; }
  sleep 0.1
done
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:allow_user_segv_handler=1:detect_leaks=0" \
  LD_PRELOAD="$SANITIZER_RUNTIME" java -Xss4m -Djava.library.path="$libdir" -cp "$work/classes" linkconfig

#!/bin/sh
# Compiles the Java test classes and runs them against the staged library, in
# private run-time and configuration folders.
set -e
src=$1; libdir=$2; work=$(mktemp -d)
# The communication daemon the library starts on demand is stopped with the
# run's folders.
trap '"$libdir/../bin/hostdaemon" /exit >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
mkdir -p "$work/classes" "$work/run" "$work/config" "$work/tmp"
export OSTRIN_RUNTIME_DIR="$work/run" OSTRIN_CONFIG_DIR="$work/config"
export MERROWTMPDIR="$work/tmp" MERROWINIDIR="$work/config" QT_QPA_PLATFORM=offscreen
unset MERROWCCSID MERROW_OPEN_SCAN
javac -d "$work/classes" "$src"/linkconfig.java "$src"/MerrowServerManagerCheck.java \
  "$src"/com/vantrel/devkit/systems/tarsin/MerrowServerManager.java
java -Xss4m -Djava.library.path="$libdir" -cp "$work/classes" linkconfig

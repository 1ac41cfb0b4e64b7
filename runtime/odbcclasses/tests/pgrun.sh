#!/usr/bin/env bash
# Runs PROGRAM against a PostgreSQL server of its own: a cluster made in a
# fresh folder under the temporary folder, listening on a Unix socket there
# and on no TCP port, stopped and removed at the end whatever happened.
#   pgrun.sh PG_BIN_DIR PROGRAM [ARGS...]
set -euo pipefail
bindir=$1; shift
work=$(mktemp -d "${TMPDIR:-/tmp}/pgodbc-XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # The server refuses to run as root: the cluster belongs to postgres. A
  # temporary folder postgres cannot enter (a test run's own, mode 700)
  # gives way to one in /tmp.
  chown postgres "$work"
  as_owner=(runuser -u postgres --)
  if ! "${as_owner[@]}" test -w "$work"; then
    rm -rf "$work"
    work=$(mktemp -d /tmp/pgodbc-XXXXXX)
    chown postgres "$work"
  fi
fi
stop() {
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT
"${as_owner[@]}" "$bindir/initdb" -D "$work/data" -A trust -U postgres --no-sync >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log"; exit 1; }
"${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $work -c fsync=off" start >/dev/null ||
  { cat "$work/server.log"; exit 1; }
# No system ODBC configuration: its driver entries may turn on the driver's
# logs, which it writes into /tmp.
mkdir "$work/odbc"
: >"$work/odbc/odbcinst.ini"
: >"$work/odbc/odbc.ini"
ODBCSYSINI=$work/odbc ODBCINI=$work/odbc/odbc.ini PGODBC_SOCKET_DIR=$work "$@"

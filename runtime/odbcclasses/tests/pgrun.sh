#!/usr/bin/env bash
# Runs PROGRAM against a PostgreSQL server of its own: a cluster made in a
# fresh folder under the temporary folder, listening on a Unix socket there
# and on no TCP port, stopped and removed at the end whatever happened.
# Every connection must give the password of the user postgres, a new one
# for each run: PROGRAM finds it in the file PGODBC_PASSWORD_FILE (mode 600;
# it is never on a command line or in an environment variable).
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
umask 077
mkdir "$work/secret"
head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$work/secret/password"
# initdb reads the password from a file the server's user owns, removed at once.
cp "$work/secret/password" "$work/pwfile"
[ ${#as_owner[@]} -eq 0 ] || chown postgres "$work/pwfile"
"${as_owner[@]}" "$bindir/initdb" -D "$work/data" -A scram-sha-256 -U postgres -E UTF8 --locale=C --pwfile="$work/pwfile" --no-sync \
  >"$work/initdb.log" 2>&1 || { rm -f "$work/pwfile"; cat "$work/initdb.log"; exit 1; }
rm -f "$work/pwfile"
"${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $work -c fsync=off" start >/dev/null ||
  { cat "$work/server.log"; exit 1; }
# No system ODBC configuration: its driver entries may turn on the driver's
# logs, which it writes into /tmp.
mkdir "$work/odbc"
: >"$work/odbc/odbcinst.ini"
: >"$work/odbc/odbc.ini"
ODBCSYSINI=$work/odbc ODBCINI=$work/odbc/odbc.ini PGODBC_SOCKET_DIR=$work \
  PGODBC_PASSWORD_FILE=$work/secret/password "$@"

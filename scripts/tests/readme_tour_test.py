#!/usr/bin/env python3
"""The README's first tour, run as a new user runs it.

The commands are the README's own: every fenced block whose info string
starts with "sh tour", in the order they stand, pasted into one shell (as
into one terminal) in a fresh account: its own home (with the data home
under it), run-time folder and temporary folder, and a folder holding
build/stage, a link to the staged tree. Marks after "sh tour":

  serve      the block is one command that runs until it is ended (the
             stand-in host's server): it runs beside the later blocks, which
             start once it says it serves, and is ended by SIGTERM at the end
  ui=NAME    the block's windowed programs are driven by the staged UI
             script samples/tour/NAME.ui (OSTRIN_UI_SCRIPT), offscreen

Every block must end with status 0, the player must report no failed line,
and the results the tour names must be there.

Usage: readme_tour_test.py STAGE README
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

STAGE = None
README = None
# The longest the whole tour may take, and how long the server may take to
# say it serves.
TOUR_SECONDS = 400
SERVE_SECONDS = 30

# What the tour's commands print or leave, as the README says they do.
EXPECTED_OUTPUT = [
    "CUSTLIST.dds: 1 message, highest severity 10",
    "hello.rpgle: 0 messages, highest severity 0",
    "<DEVHOST>custscr.dds: 0 messages, highest severity 0",
    "the host called back",
    "[Tokens]",
    "hello world",
]
# The lines above that a windowed block prints (a run that leaves those
# blocks out does not see them).
WINDOWED_OUTPUT = {"the host called back"}


def tour_blocks(text):
    """(marks, lines) of each tour block, in order."""
    blocks = []
    for m in re.finditer(r"^```sh tour([^\n]*)\n(.*?)^```", text, re.M | re.S):
        blocks.append((m.group(1).split(), m.group(2).splitlines()))
    return blocks


def commands(lines):
    return [l for l in lines if l.strip() and not l.lstrip().startswith("#")]


def tour_script(blocks, serve_log):
    """One bash script that runs the blocks as a user pastes them."""
    out = [
        "set -e",
        "tour_serve=",
        "trap '[ -z \"$tour_serve\" ] || kill -TERM $tour_serve 2>/dev/null || true' EXIT",
    ]
    for number, (marks, lines) in enumerate(blocks, 1):
        out.append(f"echo 'tour: block {number}'")
        ui = [m[3:] for m in marks if m.startswith("ui=")]
        if ui:
            out.append(f"export OSTRIN_UI_SCRIPT={STAGE}/samples/tour/{ui[0]}.ui")
        else:
            out.append("unset OSTRIN_UI_SCRIPT")
        if "serve" in marks:
            (line,) = commands(lines)
            out += [
                f"( exec {line} ) >{serve_log} 2>&1 &",
                "tour_serve=$!",
                f"for i in $(seq {SERVE_SECONDS * 10}); do",
                f"  grep -q 'as server' {serve_log} && break",
                "  kill -0 $tour_serve 2>/dev/null || break",
                "  sleep 0.1",
                "done",
                f"grep -q 'as server' {serve_log} || {{ echo 'tour: the server did not start:'; cat {serve_log}; exit 1; }}",
            ]
        else:
            out += lines
    out += [
        "unset OSTRIN_UI_SCRIPT",
        "echo 'tour: done'",
        "kill -TERM $tour_serve",
        "wait $tour_serve && echo 'tour: server ended'",
        "tour_serve=",
    ]
    return "\n".join(out) + "\n"


def fresh_account(root, folders=(), leave_out=()):
    """The environment of a fresh account under root: its own home, run-time
    folder (0700) and temporary folder, made there with the folders named;
    this one's environment without the tool set's, the user folders' and the
    leave_out variables (prefixes)."""
    for d in ("home", "run", "tmp", *folders):
        os.makedirs(os.path.join(root, d))
    os.chmod(os.path.join(root, "run"), 0o700)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("OSTRIN_", "MERROW", "XDG_", *leave_out))}
    env.update(HOME=os.path.join(root, "home"),
               XDG_RUNTIME_DIR=os.path.join(root, "run"),
               TMPDIR=os.path.join(root, "tmp"),
               QT_QPA_PLATFORM="offscreen")
    return env


def end_account(root, env):
    """Ends what is left running of the account of env and removes root."""
    for pid in account_processes(env["XDG_RUNTIME_DIR"]):
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    shutil.rmtree(root, ignore_errors=True)


def account_processes(runtime):
    """Processes whose run-time folder is the account's."""
    mine = ("XDG_RUNTIME_DIR=" + runtime).encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                env = f.read().split(b"\0")
            with open(f"/proc/{name}/stat") as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    continue
        except OSError:
            continue
        if mine in env:
            found.append(int(name))
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "(ended)"


class ReadmeTour(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tour-")
        self.env = fresh_account(self.root, ["work/build"])
        os.symlink(STAGE, os.path.join(self.root, "work", "build", "stage"))

    def end_daemon(self):
        subprocess.run([os.path.join(STAGE, "bin", "hostdaemon"), "/exit"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def tearDown(self):
        # The communication daemon the host requests started, and anything
        # else of the account, ends with the test.
        self.end_daemon()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for _ in range(100):
                left = account_processes(self.env["XDG_RUNTIME_DIR"])
                if not left:
                    break
                for pid in left:
                    try:
                        os.kill(pid, sig)
                    except OSError:
                        pass
                time.sleep(0.05)
        shutil.rmtree(self.root, ignore_errors=True)

    def test_the_tour_runs_as_written(self):
        with open(README) as f:
            blocks = tour_blocks(f.read())
        self.assertGreaterEqual(len(blocks), 6, "the README has no tour")
        self.assertEqual(sum("serve" in marks for marks, _ in blocks), 1)
        script = tour_script(blocks, os.path.join(self.root, "serve.log"))
        work = os.path.join(self.root, "work")
        run = subprocess.run(["bash", "-c", script], cwd=work, env=self.env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=TOUR_SECONDS)
        said = f"standard output:\n{run.stdout}\nstandard error:\n{run.stderr}"
        self.assertEqual(run.returncode, 0, said)
        self.assertNotIn("ui-script:", run.stderr, said)
        self.assertIn("tour: server ended", run.stdout, said)
        for line in EXPECTED_OUTPUT:
            self.assertIn(line, run.stdout, said)
        # The host's members live in the data home, which outlives the
        # session; the run-time folder holds none of them.
        home = self.env["HOME"]
        self.assertTrue(os.path.isfile(os.path.join(
            home, ".local/share/ostrin/hostfs/MYLIB/QRPGLESRC/COPYME.MBR")))
        for top, dirs, _ in os.walk(self.env["XDG_RUNTIME_DIR"]):
            self.assertNotIn("hostfs", dirs, top)
        # The editor's quit unlocked the member it opened from the host.
        locks = os.path.join(home, ".local/share/ostrin/hostfs/.locks")
        self.assertEqual(os.listdir(locks) if os.path.isdir(locks) else [], [])
        # Every window the tour opened was closed by its step: once the
        # communication daemon (which outlives its clients) is told to end,
        # nothing of the account runs on.
        self.end_daemon()
        for _ in range(100):
            left = account_processes(self.env["XDG_RUNTIME_DIR"])
            if not left:
                break
            time.sleep(0.05)
        self.assertEqual([command_line(pid) for pid in left], [], said)

if __name__ == "__main__":
    STAGE = os.path.abspath(sys.argv[1])
    README = os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)

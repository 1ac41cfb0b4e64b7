#!/usr/bin/env python3
"""Every staged program answers the common command-line options alike.

For each program of <stage>/bin (and snastart of <stage>/sna, jvmrun of
<stage>/jvm, under qemu-i386 when the machine cannot run it itself), and
each test tool of the build tree named after the stage: -h and --help print the
usage on standard output with status 0, --version prints the program's name
and version with status 0, an unknown option is named on standard error
with the usage line and status 2, and a start of a staged program without
arguments and with standard input closed does what it documents, within a bound and
never leaving a window open. Each program runs in a fresh home and run-time
folder, with the offscreen window system; one that is still running at the
bound is killed (with everything it started).

Usage: program_conventions_test.py STAGE [TOOL...]
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

STAGE = None
TOOLS = []
VERSION = "1.0"
UNKNOWN = "--frobnicate"
# How long a program may take to answer one of the common options, and how
# long a program that runs until it is ended is left running.
ANSWER_SECONDS = 20
RUNNING_SECONDS = 3

# What a start without arguments does: ("exits", status, stream, first line)
# or ("runs",) for a program that stays until it is ended (windowed ones and
# the daemon). The first line is a prefix; None where it is not looked at.
RUNS = ("runs",)
NO_ARGUMENTS = {
    "DERUVIZA": ("exits", 2, "err", "DERUVIZA: a server, an address and a port are needed"),
    "actioneditor": RUNS,
    "appbuilder": ("exits", 2, "err", "appbuilder: a project file is needed"),
    # Named "apprunner", it opens the component APPRUNNER: no language library.
    "apprunner": ("exits", 1, "err", "apprunner: VuvRtOpenComponent: 31"),
    "cmdinterp": ("exits", 0, "out", None),  # the end of its input ends it
    "ddsverify": ("exits", 2, "err", "ddsverify: no source file named"),
    "designedit": ("exits", 2, "err", "designedit: a design file and a window name are needed"),
    "formlauncher": RUNS,
    "guicompile": ("exits", 2, "err", "guicompile: a program source is needed"),
    "kapecspw": ("exits", 2, "err", "kapecspw: a build block is needed"),
    "helpcompile": ("exits", 2, "err", "helpcompile: a help source is needed"),
    "hostdaemon": RUNS,
    "hostfiles": ("exits", 2, "err", "usage: hostfiles "),
    "kapedesign": RUNS,
    "kapeporg": ("exits", 2, "err", "kapeporg: one project file, then /GUI or nothing"),
    "hoststub": ("exits", 2, "err", "hoststub: no script named"),
    "lsxcomp": ("exits", 2, "err", "lsxcomp: no script given"),
    "merrowedit": RUNS,
    "merrowsrv": ("exits", 2, "err", "merrowsrv: a command is needed"),
    "msiexec": ("exits", 2, "err", "msiexec: only a silent removal"),
    # No install key in a fresh registry (the tree's own kept out): no service
    # pack to remove.
    "packremover": ("exits", 1, "err", None),
    "pgmgenerator": RUNS,
    "projectdesk": RUNS,
    "rescomp": ("exits", 2, "err", "rescomp: no input given"),
    "rpgopcodes": ("exits", 2, "err", "rpgopcodes: an edition and an output are needed"),
    "rpgverify": ("exits", 2, "err", "rpgverify: no source named"),
    # The node is marked running in the (fresh) run-time folder.
    "snastart": ("exits", 0, "out", None),
    "serverconsole": ("exits", 0, "out", "serverconsole: no console window on this machine"),
    "supportinfo": RUNS,
    "tpstart": ("exits", 2, "err", "tpstart: too few arguments"),
    "webstarter": ("exits", 1, "err", "webstarter: the install key "),
    "jvmrun": ("exits", 2, "err", "jvmrun: no class path given"),
    "kape2evt": ("exits", 2, "err", "kape2evt: usage: kape2evt"),
}
# Failures each program names on standard error (its standard output
# empty): (program, arguments, status, first line of standard error).
FAILURES = [
    ("appbuilder", ["nosuch.ivg", "/B"], 1, "appbuilder: "),
    ("kapecspw", ["TOLQABUILD_nosuch"], 2, "kapecspw: there is no build block TOLQABUILD_nosuch"),
    # Port 1 of this machine: nothing listens there.
    ("DERUVIZA", ["NOSUCHHOST", "127.0.0.1", "1"], 1, "DERUVIZA: cannot reach the connection's port 1"),
]
# The usage line of a program whose help begins otherwise.
USAGE_LINE = {"ddsverify": "usage: ddsverify"}
HELP_FIRST_LINE = {"ddsverify": "Usage: ddsverify"}


def command_of(path):
    """The command that runs a program: itself, or under qemu-i386 when it is
    a 32-bit one this machine cannot run; None when neither can."""
    with open(path, "rb") as f:
        elf32 = f.read(5) == b"\x7fELF\x01"
    if not elf32 or subprocess.run([path, "--version"], capture_output=True).returncode == 0:
        return [path]
    emulator = shutil.which("qemu-i386")
    return [emulator, path] if emulator else None


def programs():
    """(name, command) of every staged program to check."""
    found = []
    bin_dir = os.path.join(STAGE, "bin")
    for name in sorted(os.listdir(bin_dir)):
        path = os.path.join(bin_dir, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            found.append((name, [path]))
    # The SNA node's starter, staged beside the node's libraries.
    snastart = os.path.join(STAGE, "sna", "snastart")
    if os.access(snastart, os.X_OK):
        found.append(("snastart", [snastart]))
    jvmrun = os.path.join(STAGE, "jvm", "jvmrun")
    if os.access(jvmrun, os.X_OK):
        command = command_of(jvmrun)
        if command:
            found.append(("jvmrun", command))
    return found


def tools():
    """(name, command) of the test tools of the build tree."""
    return [(os.path.basename(path), command_of(path) or [path]) for path in TOOLS]


class Run:
    def __init__(self, status, out, err, ended):
        self.status, self.out, self.err, self.ended = status, out, err, ended

    def first_line(self, stream):
        text = self.out if stream == "out" else self.err
        return text.split("\n", 1)[0]


def run(command, args, seconds):
    """Runs the program in a fresh home with standard input closed; kills it
    (and its process group) at the bound."""
    home = tempfile.mkdtemp(prefix="progconv-")
    try:
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("OSTRIN_", "MERROW", "XDG_")) and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        runtime = os.path.join(home, "run")
        os.mkdir(runtime, 0o700)
        # The staged tree's own installation stays out of sight: the service-pack
        # remover would take the pack from the tree the tests run from.
        env.update(OSTRIN_MACHINE_STORE="")
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   QT_QPA_PLATFORM="offscreen", TMPDIR=home)
        p = subprocess.Popen(command + args, cwd=home, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        ended = True
        try:
            out, err = p.communicate(timeout=seconds)
        except subprocess.TimeoutExpired:
            ended = False
            os.killpg(p.pid, signal.SIGKILL)
            out, err = p.communicate()
        try:
            # Whatever the program started goes with it.
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        return Run(p.returncode, out.decode(errors="replace"), err.decode(errors="replace"), ended)
    finally:
        shutil.rmtree(home, ignore_errors=True)


class CommonOptions(unittest.TestCase):
    def test_every_program_is_in_the_table(self):
        names = {name for name, _ in programs()}
        self.assertEqual(sorted(names - set(NO_ARGUMENTS)), [], "programs the table does not know")

    def test_the_test_tools_are_built(self):
        for path in TOOLS:
            self.assertTrue(os.access(path, os.X_OK), path)

    def test_help_version_and_unknown_option(self):
        for name, command in programs() + tools():
            usage_line = USAGE_LINE.get(name, "usage: " + name)
            help_line = HELP_FIRST_LINE.get(name, usage_line)
            cases = [
                (["--help"], 0, "out", help_line),
                (["-h"], 0, "out", help_line),
                (["--version"], 0, "out", name + " " + VERSION),
                ([UNKNOWN], 2, "err", name + ": "),
            ]
            for args, status, stream, first in cases:
                with self.subTest(program=name, args=args):
                    r = run(command, args, ANSWER_SECONDS)
                    self.assertTrue(r.ended, "still running")
                    self.assertEqual(r.status, status, r.out + r.err)
                    self.assertTrue(r.first_line(stream).startswith(first), r.first_line(stream))
                    quiet = r.err if stream == "out" else r.out
                    self.assertEqual(quiet, "", "the other stream stays empty")
                    if args == ["--version"]:
                        self.assertEqual(r.out, name + " " + VERSION + "\n")
                    elif stream == "out":
                        self.assertIn("exit status", r.out.lower(), "the usage gives the exit statuses")
                    else:
                        lines = r.err.rstrip("\n").split("\n")
                        self.assertIn(UNKNOWN, lines[0], "the line names the option")
                        self.assertEqual(len(lines), 2, r.err)
                        self.assertTrue(lines[1].startswith(usage_line), lines[1])

    def test_failures_are_named_on_standard_error(self):
        commands = dict(programs())
        for name, args, status, first in FAILURES:
            with self.subTest(program=name, args=args):
                self.assertIn(name, commands)
                r = run(commands[name], args, ANSWER_SECONDS)
                self.assertTrue(r.ended, "still running")
                self.assertEqual(r.status, status, r.out + r.err)
                self.assertEqual(r.out, "")
                self.assertTrue(r.first_line("err").startswith(first), r.err)

    def test_no_arguments_with_input_closed(self):
        for name, command in programs():
            expected = NO_ARGUMENTS.get(name)
            if expected is None:
                continue
            with self.subTest(program=name):
                r = run(command, [], RUNNING_SECONDS if expected == RUNS else ANSWER_SECONDS)
                if expected == RUNS:
                    # A windowed program or the daemon: it stays until ended,
                    # and says nothing about its command line.
                    self.assertFalse(r.ended, "ended with %s: %s" % (r.status, r.out + r.err))
                    self.assertNotIn("usage:", r.out + r.err)
                    continue
                _, status, stream, first = expected
                self.assertTrue(r.ended, "still running")
                self.assertEqual(r.status, status, r.out + r.err)
                if first is not None:
                    self.assertTrue(r.first_line(stream).startswith(first), r.first_line(stream))


if __name__ == "__main__":
    STAGE = os.path.abspath(sys.argv.pop(1))
    TOOLS = [os.path.abspath(p) for p in sys.argv[1:]]
    del sys.argv[1:]
    unittest.main(verbosity=2)

#!/usr/bin/env python3
"""The README's first tour, run as a new user runs it.

The commands are the README's own: every fenced block whose info string
starts with "sh tour", in the order they stand, pasted into one shell (as
into one terminal) in a fresh account, from a folder holding build/stage, a
link to the staged tree. The marks after "sh tour" ("serve", "ui=NAME") are
those of shellblocks.py.

Every block must end with status 0, the player must report no failed line,
and the results the tour names must be there.

Usage: readme_tour_test.py STAGE README
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shellblocks  # noqa: E402

STAGE = None
README = None
# The longest the whole tour may take.
TOUR_SECONDS = 400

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
    """(marks, lines, line number) of each tour block, in order."""
    return shellblocks.fenced_blocks(text, "sh tour")


def tour_script(blocks, serve_log):
    """One bash script that runs the blocks as a user pastes them."""
    return shellblocks.blocks_script(blocks, STAGE, serve_log, "tour")


class ReadmeTour(unittest.TestCase):
    def setUp(self):
        self.account = shellblocks.FreshAccount(STAGE, "tour-")
        os.makedirs(os.path.join(self.account.work, "build"))
        os.symlink(STAGE, os.path.join(self.account.work, "build", "stage"))
        self.env = self.account.env

    def tearDown(self):
        # The communication daemon the host requests started, and anything
        # else of the account, ends with the test.
        self.account.remove()

    def test_the_tour_runs_as_written(self):
        with open(README) as f:
            blocks = tour_blocks(f.read())
        self.assertGreaterEqual(len(blocks), 6, "the README has no tour")
        self.assertEqual(sum("serve" in marks for marks, *_ in blocks), 1)
        run, said = self.account.run_blocks(blocks, "tour", TOUR_SECONDS)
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
        # Every window the tour opened was closed by its step: nothing of
        # the account runs on.
        self.assertEqual(self.account.left_running(), [], said)

if __name__ == "__main__":
    STAGE = os.path.abspath(sys.argv[1])
    README = os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)

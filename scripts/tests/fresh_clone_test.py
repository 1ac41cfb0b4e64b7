#!/usr/bin/env python3
"""A fresh clone, as a new user gets it, in a home of its own.

The repository is cloned into a new folder with nothing beside it (no
../shared, so no corpus of real sources), and there, as written:

  - ./scripts/demo, the main job: its set-up, its configuration and build of
    the DDS verifier (the compiler cache is the machine's), and the output
    the README and docs/building.md give for it;
  - the README's tour (the "sh tour" blocks of the clone's README, without
    the windowed ones) in a folder whose build/stage is what the command the
    README names before the tour stages: the demo's stage for ./scripts/demo,
    the staged tree of this build for ./scripts/check or ./scripts/build
    (the whole tree, built once); every program it names is found, every
    block ends with 0 and the results it names are there.

What is checked is the repository as committed (the clone's scripts and
README). Without git, or outside a repository, the test is skipped (status
77).

Usage: fresh_clone_test.py SOURCE STAGE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readme_tour_test as tour  # noqa: E402
import shellblocks  # noqa: E402

SOURCE = None
STAGE = None
SKIPPED = 77
DEMO_SECONDS = 600
TOUR_SECONDS = 400

# What the demo prints, as the README and docs/building.md say.
DEMO_OUTPUT = [
    "CUSTLIST.dds: 1 message, highest severity 10",
    "ORDERR.dds: 4 messages, highest severity 20",
    "*DDS7554",
    "demo: written into ",
]


class FreshClone(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="fresh-")
        self.checkout = os.path.join(self.root, "clone", "ostrin")
        # The machine's compiler cache, not the fresh home's.
        cache = os.environ.get("CCACHE_DIR") or os.path.join(os.path.expanduser("~"), ".cache", "ccache")
        self.env = shellblocks.fresh_account(self.root, ["tour/build"], ("CI", "BUILD_DIR", "DEMO_OUT", "TOOLSET_"))
        self.env.update(CCACHE_DIR=cache, JOBS=os.environ.get("JOBS", "4"))

    def tearDown(self):
        subprocess.run([os.path.join(STAGE, "bin", "hostdaemon"), "/exit"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        shellblocks.end_account(self.root, self.env)

    def run_here(self, command, cwd, seconds):
        run = subprocess.run(command, cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=seconds)
        return run, f"standard output:\n{run.stdout}\nstandard error:\n{run.stderr}"

    def test_the_demo_and_the_tour_run_as_written(self):
        clone, said = self.run_here(["git", "clone", "-q", SOURCE, self.checkout], self.root, 120)
        self.assertEqual(clone.returncode, 0, said)
        self.assertFalse(os.path.exists(os.path.join(self.root, "clone", "shared")))

        demo, said = self.run_here(["./scripts/demo"], self.checkout, DEMO_SECONDS)
        self.assertEqual(demo.returncode, 0, said)
        for line in DEMO_OUTPUT:
            self.assertIn(line, demo.stdout, said)
        out = os.path.join(self.checkout, "build", "demo")
        for name in ("CUSTLIST.LST", "CUSTLIST.EVT", "ORDERR.LST", "ORDERR.EVT"):
            self.assertTrue(os.path.isfile(os.path.join(out, name)), name)

        with open(os.path.join(self.checkout, "README.md")) as f:
            readme = f.read()
        blocks = [block for block in tour.tour_blocks(readme)
                  if not any(m.startswith("ui=") for m in block[0])]
        self.assertGreaterEqual(len(blocks), 6, "the README has no tour")
        named = re.search(r"once `\./scripts/(\w+)`", readme)
        self.assertIsNotNone(named, "the README names no command to run before the tour")
        self.assertIn(named.group(1), ("demo", "check", "build"))
        stage = os.path.join(self.checkout, "build", "stage") if named.group(1) == "demo" else STAGE
        os.symlink(stage, os.path.join(self.root, "tour", "build", "stage"))
        script = tour.tour_script(blocks, os.path.join(self.root, "serve.log"))
        run, said = self.run_here(["bash", "-c", script], os.path.join(self.root, "tour"), TOUR_SECONDS)
        self.assertEqual(run.returncode, 0, said)
        self.assertNotIn("command not found", run.stderr, said)
        self.assertIn("tour: server ended", run.stdout, said)
        for line in tour.EXPECTED_OUTPUT:
            if line not in tour.WINDOWED_OUTPUT:
                self.assertIn(line, run.stdout, said)


if __name__ == "__main__":
    SOURCE = os.path.abspath(sys.argv[1])
    STAGE = os.path.abspath(sys.argv[2])
    if shutil.which("git") is None:
        print("fresh_clone_test: skipped: git is not installed")
        sys.exit(SKIPPED)
    inside = subprocess.run(["git", "-C", SOURCE, "rev-parse", "--is-inside-work-tree"], capture_output=True, text=True)
    if inside.returncode != 0:
        print(f"fresh_clone_test: skipped: {SOURCE} is not a git repository")
        sys.exit(SKIPPED)
    tour.STAGE = STAGE
    unittest.main(argv=sys.argv[:1], verbosity=2)

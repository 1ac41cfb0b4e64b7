#!/usr/bin/env python3
"""scripts/setup on a machine where it may not install anything.

The script runs from a copy beside package lists of the test's own, with a
PATH that holds only the commands it needs: no sudo, and an `id` that
answers a user other than root. It must name
the missing packages and the command that installs them on standard error,
end with 1, and count a line as present when any of its names is installed.

Usage: setup_test.py SETUP
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SETUP = None
# Commands the script runs, found on this machine.
COMMANDS = ["bash", "dirname", "dpkg-query", "grep"]
INSTALLED = "bash"  # a package every machine that runs the script has


class SetupWithoutRoot(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="setup-")
        scripts = os.path.join(self.root, "scripts")
        os.makedirs(os.path.join(scripts, "packages.d"))
        shutil.copy(SETUP, os.path.join(scripts, "setup"))
        with open(os.path.join(scripts, "packages.d", "a.txt"), "w") as f:
            f.write("# a list\n"
                    f"{INSTALLED} demo\n"
                    "no-such-package-for-the-demo demo\n"
                    "no-such-package-beside\n"
                    f"no-such-release-package|{INSTALLED[:2]}[s]*\n")
        bin_dir = os.path.join(self.root, "bin")
        os.makedirs(bin_dir)
        for name in COMMANDS:
            found = shutil.which(name)
            self.assertIsNotNone(found, name)
            os.symlink(found, os.path.join(bin_dir, name))
        with open(os.path.join(bin_dir, "id"), "w") as f:
            f.write("#!/bin/sh\necho 1000\n")
        os.chmod(os.path.join(bin_dir, "id"), 0o755)
        self.script = os.path.join(scripts, "setup")
        self.env = {"PATH": bin_dir, "HOME": self.root, "LANG": "C"}

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_setup(self, *args):
        return subprocess.run([self.script, *args], env=self.env, capture_output=True, text=True, timeout=60)

    def test_the_missing_packages_and_the_command_are_named(self):
        cases = [
            ([], ["no-such-package-for-the-demo", "no-such-package-beside"]),
            (["--demo"], ["no-such-package-for-the-demo"]),
        ]
        for args, missing in cases:
            with self.subTest(args=args):
                r = self.run_setup(*args)
                said = r.stdout + r.stderr
                self.assertEqual(r.returncode, 1, said)
                self.assertEqual(r.stdout, "")
                lines = r.stderr.splitlines()
                self.assertEqual(lines[0], "setup: missing packages: " + " ".join(missing), said)
                self.assertIn("apt-get install --no-install-recommends --no-upgrade " + " ".join(missing),
                              r.stderr)
                self.assertNotIn("sudo: command not found", said)

    def test_an_unknown_option_is_named(self):
        r = self.run_setup("--bogus")
        self.assertEqual(r.returncode, 2)
        self.assertTrue(r.stderr.startswith("setup: unknown option --bogus"), r.stderr)


if __name__ == "__main__":
    SETUP = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

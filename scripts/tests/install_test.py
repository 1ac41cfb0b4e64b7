#!/usr/bin/env python3
"""The installed tool set, as a user gets it, in a fresh home.

  - `cmake --install BUILD --prefix P` into a fresh folder P: the files lie
    in the Linux layout (P/bin, P/lib/ostrin, P/share/ostrin, the manual
    pages, desktop entries and icons under P/share), the programs search
    P/lib/ostrin, and the README's first tour blocks (the DDS and the RPG
    verifier on the installed samples) run from P as written, loading
    nothing of the build tree;
  - the Debian package the build makes (cpack -G DEB), installed with
    dpkg into a fresh root: its name, version and dependencies, the same
    tour blocks from that root, and its removal, which leaves nothing
    behind. Skipped where dpkg cannot install (no dpkg-deb, not root).

Usage: install_test.py BUILD README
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

BUILD = None
README = None
SECONDS = 300

# Where the install puts the tool set's folders, under the prefix.
LAYOUT = {"bin", "lib/ostrin", "share/ostrin", "share/man/man1", "share/applications", "share/icons"}
# The tour's first blocks print these, as the README says.
TOUR_OUTPUT = ["CUSTLIST.dds: 1 message, highest severity 10",
               "hello.rpgle: 0 messages, highest severity 0"]
# What the package depends on at least: a library the programs link and
# the packages scripts/packages.d marks "run".
DEPENDS = ["libqt6widgets6", "make", "regina-rexx", "libodbc2"]


def files_under(root):
    """Every file and link below root, relative to it."""
    found = []
    for dirpath, dirs, files in os.walk(root):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(dirpath, d))]:
            found.append(os.path.relpath(os.path.join(dirpath, name), root))
    return sorted(found)


def runpath(program):
    out = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
    m = re.search(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[([^\]]*)\]", out)
    return m.group(1) if m else ""


class Installed(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="install-")
        self.env = shellblocks.fresh_account(self.root, ["work"], ("LD_",))

    def tearDown(self):
        shellblocks.end_account(self.root, self.env)

    def run_checked(self, command, **kw):
        run = subprocess.run(command, env=kw.pop("env", self.env), stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=SECONDS, **kw)
        said = f"{' '.join(command)}\nstandard output:\n{run.stdout}\nstandard error:\n{run.stderr}"
        self.assertEqual(run.returncode, 0, said)
        return run

    def check_layout(self, prefix):
        """The files of prefix lie in the Linux layout, the programs search lib/ostrin."""
        files = files_under(prefix)
        self.assertGreater(len(files), 400)
        outside = [f for f in files if not any(f.startswith(d + "/") for d in LAYOUT)]
        self.assertEqual(outside, [], "files outside the layout")
        for folder in ("registry", "system", "samples", "res", "help", "standins", "sna", "emulator",
                       "java", "jvm"):
            self.assertTrue(os.path.isdir(os.path.join(prefix, "share/ostrin", folder)), folder)
        self.assertTrue(os.path.isfile(os.path.join(prefix, "lib/ostrin/libplatwin.so")))
        self.assertTrue(os.path.isfile(os.path.join(prefix, "share/man/man1/ddsverify.1")))
        self.assertEqual(runpath(os.path.join(prefix, "bin/ddsverify")), "$ORIGIN/../lib/ostrin")
        self.assertEqual(runpath(os.path.join(prefix, "lib/ostrin/libddsverify.so")), "$ORIGIN")
        self.assertEqual(runpath(os.path.join(prefix, "share/ostrin/sna/snastart")), "$ORIGIN/../../../lib/ostrin")
        with open(os.path.join(prefix, "share/applications/ostrin-merrowedit.desktop")) as f:
            self.assertIn("Exec=" + os.path.join(self.installed_as, "bin/merrowedit"), f.read())

    def run_tour(self, prefix):
        """The README's first two tour blocks, with the installed tree for the staged one."""
        with open(README) as f:
            blocks = tour.tour_blocks(f.read())[:2]
        lines = [f"B={prefix}/bin S={prefix}/share/ostrin/samples J={prefix}/share/ostrin/jvm"]
        for _, block, _ in blocks:
            lines += [l for l in block if not l.startswith("B=")]
        work = os.path.join(self.root, "work")
        env = dict(self.env, LD_DEBUG="libs", LD_DEBUG_OUTPUT=os.path.join(self.root, "tmp", "loader"))
        run = self.run_checked(["bash", "-ec", "\n".join(lines)], cwd=work, env=env)
        for line in TOUR_OUTPUT:
            self.assertIn(line, run.stdout)
        for name in ("CUSTLIST.LST", "CUSTLIST.EVT", "hello.LST"):
            self.assertTrue(os.path.isfile(os.path.join(work, "tour", name)), name)
        # Every library of the tool set the programs loaded is the installed one.
        loaded = set()
        for name in os.listdir(os.path.join(self.root, "tmp")):
            if name.startswith("loader"):
                with open(os.path.join(self.root, "tmp", name)) as f:
                    loaded.update(re.findall(r"calling init: (\S+)", f.read()))
        ours = [l for l in loaded if "/ostrin/" in l or os.path.realpath(BUILD) in os.path.realpath(l)]
        self.assertTrue(any(l.endswith("/libddsverify.so") for l in ours), sorted(loaded))
        stray = [l for l in ours if not os.path.realpath(l).startswith(os.path.realpath(prefix) + "/")]
        self.assertEqual(stray, [], "libraries loaded from outside the installed tree")

    def test_the_install_into_a_prefix_runs_the_tour(self):
        prefix = os.path.join(self.root, "prefix")
        self.installed_as = prefix
        self.run_checked(["cmake", "--install", BUILD, "--prefix", prefix])
        self.check_layout(prefix)
        self.run_tour(prefix)
        self.remove_the_service_pack(prefix)

    def remove_the_service_pack(self, prefix):
        """The service-pack remover takes the pack's files from where the
        layout put them and gives the shared ones back whole."""
        editor, records = os.path.join(prefix, "bin/merrowedit"), os.path.join(prefix, "lib/ostrin/librecordlink.so")
        with open(editor, "rb") as f:
            program = f.read()
        # A file made anew may take the freed inode number of the one it
        # replaces: its change time tells them apart.
        def made(path):
            return os.stat(path).st_ino, os.stat(path).st_ctime_ns
        before = {p: made(p) for p in (editor, records)}
        self.run_checked([os.path.join(prefix, "bin/packremover")], cwd=os.path.join(self.root, "work"))
        data = os.path.join(prefix, "share/ostrin")
        self.assertFalse(os.path.exists(os.path.join(data, "system/servicepack.txt")))
        with open(editor, "rb") as f:
            self.assertEqual(f.read(), program)
        # Removed by the installer and put back from their copies.
        for path, was in before.items():
            self.assertNotEqual(made(path), was, path)
        for folder in ("backup", "system/backup"):
            self.assertFalse(os.path.exists(os.path.join(data, folder)), folder)

    @unittest.skipUnless(shutil.which("dpkg-deb") and shutil.which("dpkg") and os.geteuid() == 0,
                         "dpkg cannot install here (it needs dpkg-deb and root)")
    def test_the_debian_package_installs_runs_and_removes(self):
        out = os.path.join(self.root, "package")
        self.run_checked(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(BUILD, "CPackConfig.cmake")],
                         cwd=BUILD)
        (deb,) = [os.path.join(out, n) for n in os.listdir(out) if n.endswith(".deb")]
        fields = self.run_checked(["dpkg-deb", "-f", deb, "Package", "Version", "Depends"]).stdout
        self.assertIn("Package: ostrin\n", fields)
        version = self.run_checked([os.path.join(BUILD, "stage/bin/ddsverify"), "--version"]).stdout.split()[-1]
        self.assertIn(f"Version: {version}\n", fields)
        depends = re.search(r"Depends: (.*)", fields).group(1)
        for name in DEPENDS:
            self.assertRegex(depends, r"(^|, )" + re.escape(name) + r"\b", depends)

        # A fresh root with an empty package database of its own.
        root = os.path.join(self.root, "root")
        admin = os.path.join(root, "var/lib/dpkg")
        for d in ("info", "updates", "triggers"):
            os.makedirs(os.path.join(admin, d))
        for name in ("status", "available"):
            open(os.path.join(admin, name), "w").close()
        # The package's scripts (ldconfig) run outside the root, which has no
        # shell; the system's loader cache stays as it is: "ldconfig" there is
        # a stand-in that notes its call.
        tools = os.path.join(self.root, "tools")
        os.makedirs(tools)
        with open(os.path.join(tools, "ldconfig"), "w") as f:
            f.write(f"#!/bin/sh\necho called >>{self.root}/ldconfig.log\n")
        os.chmod(os.path.join(tools, "ldconfig"), 0o755)
        env = dict(self.env, PATH=tools + ":" + self.env.get("PATH", "/usr/bin:/bin"))
        dpkg = ["dpkg", "--root=" + root, "--force-depends", "--force-script-chrootless", "--no-triggers"]
        self.run_checked(dpkg + ["--install", deb], env=env)
        self.assertIn("ii  ostrin", self.run_checked(["dpkg", "--root=" + root, "-l", "ostrin"]).stdout)
        self.installed_as = "/usr"
        self.check_layout(os.path.join(root, "usr"))
        self.run_tour(os.path.join(root, "usr"))

        self.run_checked(dpkg + ["--purge", "ostrin"], env=env)
        left = [f for f in files_under(root) if not f.startswith("var/lib/dpkg/")]
        self.assertEqual(left, [], "files the removal left")
        folders = [os.path.relpath(d, root) for d, _, _ in os.walk(root)]
        self.assertEqual([d for d in folders if not (d in (".", "var", "var/lib") or d.startswith("var/lib/dpkg"))],
                         [], "folders the removal left")


if __name__ == "__main__":
    BUILD, README = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main(verbosity=2)

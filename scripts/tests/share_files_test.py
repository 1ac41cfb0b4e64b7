#!/usr/bin/env python3
"""The staging tree's share/ folder holds what a desktop looks for.

Every program of <stage>/bin, and the programs staged in folders of their
own (sna/snastart, jvm/jvmrun, system/kapestb2), has its manual page in share/man/man1, one that
the formatter reads without a warning and that names the program; every
windowed program a user starts has its desktop entry in share/applications,
starting the staged program, and its icon in share/icons/hicolor/48x48/apps.
The table below names each program of bin/ and what it is; a program links
the class library over Qt (directly) exactly when it is windowed.

Usage: share_files_test.py STAGE
"""
import os
import shutil
import struct
import subprocess
import sys
import unittest
import zlib

STAGE = None

COMMAND = "command line"
WINDOW = "window"
# Windowed, but started by another program rather than by a user: the
# daemon the request layer starts, the stand-in of a generated application
# (started under a component's name) and the design editor the tests drive.
STARTED = "window, started by another program"
PROGRAMS = {
    "DERUVIZA": COMMAND, "actioneditor": WINDOW, "appbuilder": WINDOW, "apprunner": STARTED,
    "cmdinterp": COMMAND, "ddsverify": COMMAND, "designedit": STARTED, "formlauncher": WINDOW,
    "guicompile": COMMAND, "helpcompile": COMMAND, "hostdaemon": STARTED, "hostfiles": COMMAND,
    "hoststub": COMMAND, "kape2evt": COMMAND, "kapecspw": COMMAND, "kapedesign": WINDOW,
    "kapeporg": WINDOW, "lsxcomp": COMMAND, "merrowedit": WINDOW, "merrowsrv": WINDOW, "msiexec": COMMAND,
    "packremover": COMMAND, "pgmgenerator": WINDOW, "projectdesk": WINDOW, "rescomp": COMMAND,
    "rpgopcodes": COMMAND, "rpgverify": COMMAND, "serverconsole": COMMAND, "supportinfo": WINDOW,
    "tpstart": COMMAND, "webstarter": COMMAND,
}
# Command-line programs staged outside bin/, in the folders they are found in
# (the stub program beside the run time it starts).
ELSEWHERE = ["sna/snastart", "jvm/jvmrun", "system/kapestb2"]
WINDOW_LIBRARIES = ("libQt6Widgets.so.6", "libclasslibgui.so")
ICON_SIZE = 48


def staged():
    return sorted(os.listdir(os.path.join(STAGE, "bin")))


def with_pages():
    """Every staged program that has a manual page: name and path."""
    found = [(name, os.path.join(STAGE, "bin", name)) for name in staged()]
    return found + [(os.path.basename(p), os.path.join(STAGE, p)) for p in ELSEWHERE]


def needed(path):
    """The libraries an ELF program names itself (none for a script)."""
    with open(path, "rb") as f:
        if f.read(4) != b"\x7fELF":
            return []
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return [line.split("[", 1)[1].split("]", 1)[0] for line in out.splitlines() if "(NEEDED)" in line]


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            key, _, value = line.partition("=")
            if group == "[Desktop Entry]":
                keys[key] = value
    return keys


def read_png(path):
    """Width, height and the alpha values of an 8-bit RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    assert (depth, colour) == (8, 6), "not 8-bit RGBA"
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    alphas = [raw[y * stride + 1 + x * 4 + 3] for y in range(height) for x in range(width)
              if raw[y * stride] == 0]
    return width, height, alphas


class ShareFiles(unittest.TestCase):
    def test_every_staged_program_is_in_the_table(self):
        self.assertEqual(staged(), sorted(PROGRAMS))

    def test_a_program_links_the_window_system_exactly_when_it_is_windowed(self):
        for name in staged():
            with self.subTest(program=name):
                links = set(needed(os.path.join(STAGE, "bin", name))) & set(WINDOW_LIBRARIES)
                self.assertEqual(bool(links), PROGRAMS.get(name) in (WINDOW, STARTED), sorted(links))

    def test_every_program_has_its_manual_page(self):
        groff = shutil.which("groff")
        for name, program in with_pages():
            with self.subTest(program=name):
                self.assertTrue(os.access(program, os.X_OK), program)
                page = os.path.join(STAGE, "share/man/man1", name + ".1")
                self.assertTrue(os.path.isfile(page), page)
                with open(page, encoding="utf-8") as f:
                    text = f.read()
                self.assertTrue(text.startswith('.TH "%s" 1 ' % name.upper()), text[:80])
                for section in (".SH NAME\n%s \\- " % name, ".SH SYNOPSIS\n", ".SH OPTIONS\n"):
                    self.assertIn(section, text)
                if groff:
                    done = subprocess.run([groff, "-man", "-Tutf8", "-ww", "-z", page],
                                          capture_output=True, text=True)
                    self.assertEqual((done.returncode, done.stderr), (0, ""))
                    shown = subprocess.run([groff, "-man", "-Tascii", "-P-cbou", page], capture_output=True,
                                           text=True).stdout
                    self.assertIn("SYNOPSIS", shown)
                    self.assertIn(name, shown.split("SYNOPSIS", 1)[1].split("OPTIONS", 1)[0])

    def test_no_manual_page_without_its_program(self):
        pages = sorted(p[:-2] for p in os.listdir(os.path.join(STAGE, "share/man/man1")))
        self.assertEqual(pages, sorted(name for name, _ in with_pages()))

    def test_every_windowed_program_has_its_desktop_entry_and_icon(self):
        folder = os.path.join(STAGE, "share/applications")
        windowed = sorted(n for n, kind in PROGRAMS.items() if kind == WINDOW)
        self.assertEqual(sorted(os.listdir(folder)), ["ostrin-%s.desktop" % n for n in windowed])
        validate = shutil.which("desktop-file-validate")
        for name in windowed:
            with self.subTest(program=name):
                path = os.path.join(folder, "ostrin-%s.desktop" % name)
                keys = desktop_entry(path)
                self.assertEqual(keys.get("Type"), "Application")
                self.assertTrue(keys.get("Name"))
                program = keys["Exec"].split(" ")[0]
                self.assertEqual(program, os.path.join(STAGE, "bin", name))
                self.assertTrue(os.access(program, os.X_OK), program)
                self.assertEqual(keys.get("TryExec"), program)
                self.assertEqual(keys.get("Icon"), "ostrin-" + name)
                icon = os.path.join(STAGE, "share/icons/hicolor/%dx%d/apps" % (ICON_SIZE, ICON_SIZE),
                                    keys["Icon"] + ".png")
                width, height, alphas = read_png(icon)
                self.assertEqual((width, height), (ICON_SIZE, ICON_SIZE))
                # A picture, not an empty square: a good part of it is drawn.
                self.assertGreater(sum(1 for a in alphas if a), ICON_SIZE * ICON_SIZE // 4)
                if validate:
                    done = subprocess.run([validate, path], capture_output=True, text=True)
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                    self.assertNotIn("error", done.stdout + done.stderr)


if __name__ == "__main__":
    STAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

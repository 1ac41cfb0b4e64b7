#!/usr/bin/env python3
"""The command blocks of the pages in docs/, run as a new user pastes them.

Every fenced block whose info string starts with "sh" is a command block;
each page's blocks, in the order they stand, are pasted into one shell (as
into one terminal) in a fresh account, from a folder that stands for the
top of the checkout: the checkout's own folders and the build tree (with
the staged tree in build/stage) linked into it. The marks after "sh"
("serve", "ui=NAME", "skip REASON") are those of shellblocks.py: a block
that cannot run unattended is driven by a UI script, served beside the
later blocks or skipped with its reason printed, so that every block is run
or skipped by name.

Every block must end with status 0, the player must report no failed line,
the results a page names must be there, and nothing a page started may run
on. Command examples stand in "sh" blocks only: an indented code block, or
a bare fenced one whose lines are commands, fails the test. The pictures
the blocks write are kept in OUT/pictures/PAGE/.

Usage: docs_blocks_test.py SOURCE BUILD STAGE OUT
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shellblocks  # noqa: E402

SOURCE = None
BUILD = None
STAGE = None
OUT = None
# The longest one page's blocks may take.
PAGE_SECONDS = 240

# What a page's blocks print, as the page says they do.
EXPECTED_OUTPUT = {
    "designedit.md": ["PartName=PSB000000E"],
    "firstapp.md": ["EVENT ADDBUTTON PRESS", "VALUE NAMEFIELD TEXT 'Ada'"],
    "hostfiles.md": ["COPYME", "<DEVHOST>custscr.dds: 0 messages, highest severity 0"],
    "hoststub.md": ["the host called back"],
    "jvmrun.md": ["hello world", "jvmrun: run "],
    "lsxcomp.md": ["[Tokens]"],
    "uiscript.md": ['"CUSTLIST.dds - Display File Designer"', '- menu "New..."', '"Program Generator"'],
}

# A bare fenced block that holds commands: a line that starts with a path
# into the tree or a variable's, and is no synopsis (no "[-" of options).
COMMAND_LINE = re.compile(r"^(\$\w+/|\$\{\w+\}/|build/|\./scripts/|\w+=\S*\s+\S)(?!.*\[-)")


def unmarked_blocks(text):
    """Line numbers of command examples outside "sh" blocks: indented code
    blocks (four spaces after a blank line, outside lists and fences) and
    bare fenced blocks whose lines are commands."""
    found = []
    lines = text.split("\n")
    fence = None
    for i, line in enumerate(lines):
        if line.lstrip().startswith("```"):
            if fence is None:
                fence = (i, line.strip()[3:].strip(), [])
            else:
                start, info, body = fence
                if not info and body and COMMAND_LINE.match(body[0]):
                    found.append(start + 1)
                fence = None
            continue
        if fence is not None:
            fence[2].append(line)
            continue
        if line.startswith("    ") and line.strip() and i > 0 and not lines[i - 1].strip():
            j = i - 2
            while j >= 0 and lines[j].strip():
                j -= 1
            before = lines[j + 1] if j + 1 < i - 1 else ""
            if not re.match(r"\s*([-*+]|\d+\.)\s", before) and not before.startswith("    "):
                found.append(i + 1)
    return found


def checkout_entries():
    """The names of the checkout's top level that are its own: those git
    tracks (not the folders a user's walk of the pages made there), else
    all but the build trees."""
    try:
        listed = subprocess.run(["git", "-C", SOURCE, "ls-files", "-z"], capture_output=True, text=True)
    except OSError:
        listed = None
    if listed is not None and listed.returncode == 0 and listed.stdout:
        return sorted({path.split("/", 1)[0] for path in listed.stdout.split("\0") if path})
    return sorted(n for n in os.listdir(SOURCE) if not n.startswith(("build", ".git")))


def link_checkout(work):
    """The checkout's top level in `work`: its folders and files linked, and
    build/ holding links to the build tree's."""
    for name in checkout_entries():
        os.symlink(os.path.join(SOURCE, name), os.path.join(work, name))
    os.makedirs(os.path.join(work, "build"))
    for name in os.listdir(BUILD):
        os.symlink(os.path.join(BUILD, name), os.path.join(work, "build", name))
    os.unlink(os.path.join(work, "build", "stage"))
    os.symlink(STAGE, os.path.join(work, "build", "stage"))


def keep_pictures(root, page, since):
    """The pictures the page's blocks wrote (since the time `since`; not
    those of a tree they copied), copied to OUT/pictures/PAGE."""
    kept = os.path.join(OUT, "pictures", os.path.splitext(page)[0])
    shutil.rmtree(kept, ignore_errors=True)
    found = []
    for top, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(top, d))]
        for name in files:
            path = os.path.join(top, name)
            if name.endswith(".png") and not os.path.islink(path) and os.stat(path).st_mtime >= since:
                os.makedirs(kept, exist_ok=True)
                shutil.copy(path, os.path.join(kept, name))
                found.append(os.path.join(kept, name))
    return found


def failed_block(stdout, page, blocks):
    """The page's block that ran last: its number and line in the page."""
    started = re.findall(rf"^{re.escape(page)}: block (\d+)$", stdout, re.M)
    if not started:
        return "before its first block"
    number = int(started[-1])
    return f"block {number} (line {blocks[number - 1][2]})"


class DocsBlocks(unittest.TestCase):
    def test_every_command_example_is_a_marked_block(self):
        for path in sorted(glob.glob(os.path.join(SOURCE, "docs", "*.md"))):
            with open(path) as f:
                found = unmarked_blocks(f.read())
            self.assertEqual(found, [], f"{os.path.basename(path)}: command examples at these lines stand "
                             "outside a fenced \"sh\" block (a synopsis or output goes in a bare fence)")

    def test_every_page_runs_as_written(self):
        pages = {}
        for path in sorted(glob.glob(os.path.join(SOURCE, "docs", "*.md"))):
            with open(path) as f:
                blocks = shellblocks.fenced_blocks(f.read(), "sh")
            if blocks:
                pages[os.path.basename(path)] = blocks
        for page, blocks in pages.items():
            with self.subTest(page=page):
                self.run_page(page, blocks)
        self.assertEqual(sorted(set(EXPECTED_OUTPUT) - set(pages)), [], "pages the table names without blocks")

    def run_page(self, page, blocks):
        for number, (marks, lines, line) in enumerate(blocks, 1):
            reason = shellblocks.skip_reason(marks)
            self.assertNotEqual(reason, "", f"{page} block {number} (line {line}) is skipped without a reason")
            # A block works in a folder of its own, not in the machine's
            # shared /tmp, where a second paste (or another user) finds the
            # first one's files.
            if reason is None:
                self.assertFalse(any(re.search(r"(^|[\s=])/tmp\b", l) for l in lines),
                                 f"{page} block {number} (line {line}) works in /tmp")
        account = shellblocks.FreshAccount(STAGE, "docs-", OUT)
        try:
            link_checkout(account.work)
            started = time.time() - 1
            run, said = account.run_blocks(blocks, page, PAGE_SECONDS)
            pictures = keep_pictures(account.root, page, started)
            skipped = re.findall(rf"^{re.escape(page)}: (block \d+ skipped: .*)$", run.stdout, re.M)
            ran = len(re.findall(rf"^{re.escape(page)}: block \d+$", run.stdout, re.M))
            print(f"\n{page}: {ran} of {len(blocks)} blocks run", file=sys.stderr)
            for line in skipped + [f"picture {p}" for p in pictures]:
                print(f"  {line}", file=sys.stderr)
            self.assertEqual(run.returncode, 0, f"{page} {failed_block(run.stdout, page, blocks)} "
                             f"ended with status {run.returncode}\n{said}")
            self.assertNotIn("ui-script:", run.stderr, f"{page}: a UI script line failed\n{said}")
            for expected in EXPECTED_OUTPUT.get(page, []):
                self.assertIn(expected, run.stdout + run.stderr, f"{page}: not said: {expected}\n{said}")
            if any("serve" in marks for marks, *_ in blocks):
                self.assertIn(f"{page}: server ended", run.stdout, said)
            self.assertEqual(account.left_running(), [], f"{page}: left running\n{said}")
        finally:
            account.remove()


if __name__ == "__main__":
    SOURCE, BUILD, STAGE, OUT = (os.path.abspath(a) for a in sys.argv[1:5])
    os.makedirs(OUT, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)

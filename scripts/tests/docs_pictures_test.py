#!/usr/bin/env python3
"""Every picture a docs page or the README shows exists, and every picture
in docs/pictures is shown by a page.

Usage: docs_pictures_test.py SOURCE-ROOT
"""
import os
import re
import sys
import unittest

ROOT = None
IMAGE = re.compile(r"!\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")


def pages():
    docs = os.path.join(ROOT, "docs")
    found = [os.path.join(ROOT, "README.md")]
    for folder, _, files in os.walk(docs):
        found += [os.path.join(folder, f) for f in sorted(files) if f.endswith(".md")]
    return found


def shown(page):
    """The local pictures a page links, as paths."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    # Code blocks show Markdown as text, not pictures.
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    folder = os.path.dirname(page)
    return [os.path.normpath(os.path.join(folder, target)) for target in IMAGE.findall(text)
            if "://" not in target]


class DocsPictures(unittest.TestCase):
    def test_every_picture_a_page_shows_exists(self):
        for page in pages():
            for picture in shown(page):
                with self.subTest(page=os.path.relpath(page, ROOT), picture=picture):
                    self.assertTrue(os.path.isfile(picture), "missing")

    def test_every_kept_picture_is_shown(self):
        everything = {p for page in pages() for p in shown(page)}
        folder = os.path.join(ROOT, "docs", "pictures")
        for name in sorted(os.listdir(folder)):
            with self.subTest(picture=name):
                self.assertIn(os.path.join(folder, name), everything)

    def test_the_pattern_finds_a_link(self):
        self.assertEqual(IMAGE.findall('a ![The window](pictures/x.png "title") b ![c](y.svg)'),
                         ["pictures/x.png", "y.svg"])


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

#!/usr/bin/env python3
"""Runs scripts/check-layout over small trees, each written to show one kind
of include the check must refuse (or accept), and compares what it says."""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-layout")

FLOORS = """\
| folder | what it is | may use |
|---|---|---|
| `low` | the ground | `low` |
| `mid` | above it | `low` |
| `gui` | the designer | `low` |
| `runtime` | its run time | `low` `gui/controlkit` |
| `top` | above all | everything |
"""

# The base tree: low/ has two libraries, lowa and lowb (lowb links lowa);
# mid/ has one that links lowb, so it reaches lowa through it.
BASE = {
    "CMakeLists.txt": """\
        project(Fixture)
        add_subdirectory(low)
        add_subdirectory(mid)
        """,
    "low/CMakeLists.txt": "add_subdirectory(lowa)\nadd_subdirectory(lowb)\n",
    "low/lowa/CMakeLists.txt": "toolset_library(lowa SHARED SOURCES a.cpp)\n",
    "low/lowa/a.cpp": '#include "low/lowa/a.h"\n',
    "low/lowa/a.h": "#pragma once\n",
    "low/lowb/CMakeLists.txt": "toolset_library(lowb SHARED SOURCES b.cpp LINKS lowa)\n",
    "low/lowb/b.cpp": '#include "low/lowb/b.h"\n#include "low/lowa/a.h"\n',
    "low/lowb/b.h": "#pragma once\n",
    "mid/CMakeLists.txt": "add_subdirectory(mida)\n",
    "mid/mida/CMakeLists.txt": "toolset_library(mida SHARED SOURCES m.cpp LINKS lowb)\n",
    "mid/mida/m.cpp": '#include "low/lowa/a.h"\n#include "low/lowb/b.h"\n',
}


def run(files, doc_extra="", floors=FLOORS, staged=None):
    """check-layout's status and what it said, over BASE changed by files
    (a value of None removes a file of BASE); staged maps file names to
    libraries put in the staging tree of a build beside it, whose exports
    are then checked too."""
    tree = dict(BASE)
    tree.update(files)
    tree.setdefault("docs/architecture.md", floors + "\n" + doc_extra)
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            if text is None:
                continue
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(textwrap.dedent(text))
        build = os.path.join(root, "build")
        if staged:
            os.makedirs(os.path.join(build, "stage", "lib"))
            for name, library in staged.items():
                shutil.copy(library, os.path.join(build, "stage", "lib", name))
        exports = ["--build", build] if staged else ["--no-exports"]
        done = subprocess.run([sys.executable, SCRIPT, "--root", root] + exports,
                              capture_output=True, text=True, timeout=60)
    return done.returncode, done.stderr + done.stdout


class CheckLayoutTest(unittest.TestCase):
    def expect(self, case, files, said, doc_extra=""):
        with self.subTest(case):
            status, err = run(files, doc_extra)
            if said is None:
                self.assertEqual(status, 0, err)
            else:
                self.assertEqual(status, 1, err)
                self.assertIn(said, err)

    def test_base_tree_passes(self):
        self.expect("base", {}, None)

    def test_floors(self):
        cases = [
            ("upward include", {"low/lowa/a.cpp": '#include "mid/mida/m.h"\n', "mid/mida/m.h": ""},
             'low/lowa/a.cpp:1 includes "mid/mida/m.h": low/ may not use mid/'),
            ("folder without a row", {"other/x.cpp": '#include "low/lowa/a.h"\n'},
             "other/ has no row in docs/architecture.md"),
            # Rows of folders that hold nothing yet: a run-time file may use
            # the part control library, not the rest of the designer.
            ("subfolder allowed", {"runtime/apprun/r.cpp": '#include "gui/controlkit/k.h"\n',
                                   "gui/controlkit/k.h": ""}, None),
            ("subfolder refused", {"runtime/apprun/r.cpp": '#include "gui/partmodel/p.h"\n',
                                   "gui/partmodel/p.h": ""},
             'includes "gui/partmodel/p.h": runtime/ may not use gui/partmodel/'),
            ("header of no file", {"low/lowa/a.cpp": '#include "gui/partmodel/p.h"\n'},
             "low/ may not use gui/"),
        ]
        for case, files, said in cases:
            self.expect(case, files, said)

    def test_libraries(self):
        cases = [
            # lowa does not link lowb, though both share a floor.
            ("sibling not linked", {"low/lowa/a.cpp": '#include "low/lowb/b.h"\n'},
             'low/lowa/a.cpp:1 includes "low/lowb/b.h": lowa does not link lowb'),
            # A header no CMake file lists belongs to its folder's library.
            ("unlisted header", {"low/lowa/a.h": '#include "low/lowb/b.h"\n'},
             "lowa does not link lowb"),
            # The targets of a foreach and sources in a variable count.
            ("foreach targets", {
                "low/lowb/CMakeLists.txt": """\
                    set(srcs b.cpp)
                    foreach(lib lowb lowbalt)
                      toolset_library(${lib} SHARED SOURCES ${srcs})
                    endforeach()
                    """},
             'low/lowb/b.cpp:2 includes "low/lowa/a.h": lowb or lowbalt does not link lowa'),
            # An OBJECT library built into lowb may use what lowb links.
            ("object library in its target", {
                "low/lowb/CMakeLists.txt": """\
                    toolset_library(lowbobjects OBJECT SOURCES o.cpp)
                    toolset_library(lowb SHARED SOURCES b.cpp $<TARGET_OBJECTS:lowbobjects> LINKS lowa)
                    """,
                "low/lowb/o.cpp": '#include "low/lowa/a.h"\n'}, None),
            ("program links", {
                "mid/mida/CMakeLists.txt": "toolset_program(mida SOURCES m.cpp LINKS lowa)\n"},
             'mid/mida/m.cpp:2 includes "low/lowb/b.h": mida does not link lowb'),
        ]
        for case, files, said in cases:
            self.expect(case, files, said)

    def test_contracts(self):
        contract = """\
            | contract header | declares | bound by name by |
            |---|---|---|
            | `low/lowb/b.h` | `lowb` | lowa |
            """
        # lowb owns a contract of lowa's, which lowb links (as the host
        # request layer owns the contract of a stand-in it links).
        declared = contract.replace("| `lowb` |", "| `lowa` |")
        loads_by_name = {"low/lowa/a.cpp": '#include "low/lowb/b.h"\n'}
        cases = [
            ("no contract", loads_by_name, "lowa does not link lowb", ""),
            # lowb links lowa: a contract of lowb is above lowa.
            ("contract of the upper library", loads_by_name,
             'includes the contract header "low/lowb/b.h", whose owner lowb links lowa', contract),
            ("contract of the library it declares", loads_by_name, None, declared),
            ("contract open to a library apart", {
                "low/lowc/CMakeLists.txt": "toolset_library(lowc SHARED SOURCES c.cpp)\n",
                "low/CMakeLists.txt": "add_subdirectory(lowa)\nadd_subdirectory(lowb)\nadd_subdirectory(lowc)\n",
                "low/lowc/c.cpp": '#include "low/lowb/b.h"\n'}, None, contract),
            ("missing contract header", {"low/lowb/b.h": None, "low/lowb/b.cpp": ""},
             "lists the contract header low/lowb/b.h, which does not exist", contract),
        ]
        for case, files, said, doc in cases:
            self.expect(case, files, said, textwrap.dedent(doc))

    def test_rooms(self):
        rooms = {
            "low/lowa/CMakeLists.txt": "toolset_library(lowa SHARED SOURCES base/x.cpp pass/y.cpp run/z.cpp)\n",
            "low/lowa/base/room.h": '#include "low/lowa/base/x.h"\n',
            "low/lowa/base/x.h": "", "low/lowa/base/inner.h": "",
            "low/lowa/base/x.cpp": "",
            "low/lowa/pass/room.h": '#include "low/lowa/pass/y.h"\n',
            "low/lowa/pass/y.h": "",
            "low/lowa/pass/y.cpp": '#include "low/lowa/base/room.h"\n',
            "low/lowa/run/room.h": "",
            "low/lowa/run/z.cpp": '#include "low/lowa/pass/y.h"\n#include "low/lowa/base/x.h"\n',
        }
        order = """\
            | library | rooms, lowest first |
            |---|---|
            | `low/lowa` | `base` `pass` `run` |
            """

        def tree(**files):
            t = dict(rooms)
            t.update(files)
            return t
        cases = [
            ("downward through the surface", tree(), None, order),
            ("without an order, only the surface", tree(**{
                "low/lowa/base/x.cpp": '#include "low/lowa/run/room.h"\n'}), None, ""),
            ("past the surface", tree(**{"low/lowa/pass/y.cpp": '#include "low/lowa/base/inner.h"\n'}),
             'low/lowa/pass/y.cpp:1 includes "low/lowa/base/inner.h", which low/lowa/base/room.h does not offer',
             order),
            ("upward", tree(**{"low/lowa/base/x.cpp": '#include "low/lowa/pass/room.h"\n'}),
             "the room low/lowa/base may not use the room low/lowa/pass above it", order),
            ("one level", tree(**{"low/lowa/base/x.cpp": '#include "low/lowa/pass/room.h"\n'}), None,
             order.replace("`base` `pass`", "`base+pass`")),
            ("room left out", tree(), "low/lowa/run/room.h: docs/architecture.md does not list the room",
             order.replace(" `run` |", " |")),
            ("listed room without room.h", tree(**{"low/lowa/run/room.h": None}),
             "lists the room low/lowa/run, which has no room.h", order),
        ]
        for case, files, said, doc in cases:
            self.expect(case, files, said, textwrap.dedent(doc))

    def test_functions_by_room(self):
        # base/x.h declares two functions; pass/y.cpp (above) may define
        # neither, in C++ or as an assembly label, once the table marks the
        # library's rooms; a function of an anonymous namespace, a member
        # and an inline one in a header are not declarations of the room.
        files = {
            "low/lowa/CMakeLists.txt": "toolset_library(lowa SHARED SOURCES base/x.cpp pass/y.cpp)\n",
            "low/lowa/base/room.h": '#include "low/lowa/base/x.h"\n',
            "low/lowa/base/x.h": """\
                namespace lo {
                // a declaration in a comment: int commented();
                int lower(int a);
                extern "C" void entry();
                inline int twice(int a) { return 2 * a; }
                struct S { int member(int); };
                }
                """,
            "low/lowa/base/x.cpp": '#include "low/lowa/base/x.h"\nnamespace lo {\nint lower(int a) { return a; }\n}\n',
            "low/lowa/pass/room.h": "",
            "low/lowa/pass/y.cpp": """\
                #include "low/lowa/base/room.h"
                namespace lo {
                namespace {
                int entry2() { return 0; }
                }
                int S::member(int a) { return a; }
                int twice(int a, int b) { return a + b; }
                }
                """,
        }
        order = """\
            | library | rooms, lowest first |
            |---|---|
            | `low/lowa` | `base` `pass` (functions by room) |
            """
        defined_above = dict(files)
        defined_above["low/lowa/base/x.cpp"] = '#include "low/lowa/base/x.h"\n'
        defined_above["low/lowa/pass/y.cpp"] = files["low/lowa/pass/y.cpp"] + \
            "namespace lo {\nint lower(int a) {\n  return a + 1;\n}\n}\n"
        in_assembly = dict(files)
        in_assembly["low/lowa/pass/y.cpp"] = files["low/lowa/pass/y.cpp"] + \
            'asm(R"(\n    .globl entry\nentry:\n    ret\n)");\n'
        cases = [
            ("each function in its header's room", files, None, order),
            ("defined in the room above", defined_above,
             "low/lowa/pass/y.cpp defines lower, which low/lowa/base/x.h declares", order),
            ("an assembly label in the room above", in_assembly,
             "low/lowa/pass/y.cpp defines entry, which low/lowa/base/x.h declares", order),
            ("rooms not marked", defined_above, None, order.replace(" (functions by room)", "")),
        ]
        for case, tree, said, doc in cases:
            self.expect(case, tree, said, textwrap.dedent(doc))

    def test_rooms_in_a_room(self):
        # The room run holds rooms of its own, core below top; each level is
        # checked by its own row, and the outer room's surface still guards
        # what lies inside it.
        files = {
            "low/lowa/CMakeLists.txt":
                "toolset_library(lowa SHARED SOURCES base/x.cpp run/core/c.cpp run/top/t.cpp)\n",
            "low/lowa/base/room.h": '#include "low/lowa/base/x.h"\n',
            "low/lowa/base/x.h": "namespace lo {\nint lower(int a);\n}\n",
            "low/lowa/base/x.cpp": '#include "low/lowa/base/x.h"\nnamespace lo {\nint lower(int a) { return a; }\n}\n',
            "low/lowa/run/room.h": '#include "low/lowa/run/top/t.h"\n',
            "low/lowa/run/core/room.h": '#include "low/lowa/run/core/c.h"\n',
            "low/lowa/run/core/c.h": "namespace lo {\nint core(int a);\n}\n",
            "low/lowa/run/core/inner.h": "",
            "low/lowa/run/core/c.cpp": '#include "low/lowa/run/core/c.h"\n#include "low/lowa/base/room.h"\n'
                                       'namespace lo {\nint core(int a) { return lower(a); }\n}\n',
            "low/lowa/run/top/room.h": '#include "low/lowa/run/top/t.h"\n',
            "low/lowa/run/top/t.h": "",
            "low/lowa/run/top/t.cpp": '#include "low/lowa/run/core/room.h"\n',
        }
        order = """\
            | library | rooms, lowest first |
            |---|---|
            | `low/lowa` | `base` `run` (functions by room) |
            | `low/lowa/run` | `core` `top` (functions by room) |
            """

        def tree(**changed):
            t = dict(files)
            t.update(changed)
            return t
        core_above = files["low/lowa/run/top/t.cpp"] + "namespace lo {\nint core(int a) { return a; }\n}\n"
        lower_inside = files["low/lowa/run/top/t.cpp"] + "namespace lo {\nint lower(int a) { return a; }\n}\n"
        cases = [
            ("downward inside and out", tree(), None),
            ("upward inside", tree(**{"low/lowa/run/core/c.cpp": '#include "low/lowa/run/top/room.h"\n'}),
             "the room low/lowa/run/core may not use the room low/lowa/run/top above it"),
            ("past the inner surface", tree(**{"low/lowa/run/top/t.cpp": '#include "low/lowa/run/core/inner.h"\n'}),
             "which low/lowa/run/core/room.h does not offer"),
            ("past the outer surface", tree(**{"low/lowa/base/x.cpp": '#include "low/lowa/run/core/c.h"\n'}),
             'low/lowa/base/x.cpp:1 includes "low/lowa/run/core/c.h", which low/lowa/run/room.h does not offer'),
            ("inner function defined above", tree(**{"low/lowa/run/core/c.cpp": "", "low/lowa/run/top/t.cpp": core_above}),
             "low/lowa/run/top/t.cpp defines core, which low/lowa/run/core/c.h declares"),
            ("outer function defined in an inner room",
             tree(**{"low/lowa/base/x.cpp": "", "low/lowa/run/top/t.cpp": lower_inside}),
             "low/lowa/run/top/t.cpp defines lower, which low/lowa/base/x.h declares"),
        ]
        for case, t, said in cases:
            self.expect(case, t, said, textwrap.dedent(order))

    def test_code_map(self):
        mapped = """\
            | folder | library | what it is; what it links |
            |---|---|---|
            | `low/lowa` | `lowa` | one |
            | `low/lowb` | `lowb` | two |
            """
        self.expect("every folder mapped", {}, "mid/mida/ has no line in the code map",
                    textwrap.dedent(mapped))
        self.expect("complete map", {}, None,
                    textwrap.dedent(mapped) + "| `mid/mida` | `mida` | three |\n")


class ExportsTest(unittest.TestCase):
    """The staged libraries against the lists of exports beside their CMake
    files, over a library of two C functions."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        source = os.path.join(cls.work.name, "a.c")
        with open(source, "w") as f:
            f.write("int lowa_open(void) { return 1; }\nint lowa_probe(void) { return 2; }\n")
        cls.library = os.path.join(cls.work.name, "liba.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-o", cls.library, source], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_each_library_exports_only_what_its_list_states(self):
        both = "# the surface\nlowa_open\nlowa_probe  # a probe\n"
        renamed = "toolset_library(lowa SHARED SOURCES a.cpp)\n" \
                  "set_target_properties(lowa PROPERTIES OUTPUT_NAME lowx)\n"
        cases = [
            ("all stated", {"low/lowa/lowa.exports": both}, "liblowa.so", 0,
             "1 staged libraries export 2 symbols"),
            ("a symbol not stated", {"low/lowa/lowa.exports": "lowa_open\n"}, "liblowa.so", 1,
             "liblowa.so exports 1 symbols that low/lowa/lowa.exports does not state: lowa_probe"),
            ("no list", {}, "liblowa.so", 1,
             "liblowa.so exports 2 symbols and states no surface: low/lowa/lowa.exports is missing"),
            ("file named by OUTPUT_NAME", {"low/lowa/CMakeLists.txt": renamed,
                                           "low/lowa/lowa.exports": both}, "liblowx.so", 0,
             "1 staged libraries export 2 symbols"),
            ("a library no CMake file makes", {}, "libstray.so", 1,
             "libstray.so: no CMake file makes a library of that name"),
        ]
        for case, files, name, status, said in cases:
            with self.subTest(case):
                got, out = run(files, staged={name: self.library})
                self.assertEqual(got, status, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Every fixture program of the JIT's tests runs compiled as it runs interpreted.

Each program of the table runs with the staged jvmrun through run32 (natively
or under qemu-i386),
interpreted, with --jit --eager, with --jit --mixed and with --jit alone
(jvmrun's own compile options and policies, or the options a program is
given in COMPILE_OPTIONS), in a fresh working folder
with standard input empty; each compiled run must give the interpreted
run's standard output, exit status and error stream (apart from the JIT's
own notices: a compile retried at a lower level, a loop the loop optimiser
gives up). The runs go in parallel, each
ended at a bound.

The table must name every program of the fixture folders that has a main
(and only those), and each must be compiled; a program that cannot run
compiled yet stays in the table with its reason and is counted as skipped.

Usage: fixtureruns.py --run32 RUN32 --jvmrun JVMRUN
           --torvane CLASSDIR SRCDIR --jvm CLASSDIR NAME,NAME... [--jobs N]
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import unittest

# (folder, main class, reason it is skipped or None). "torvane": the JIT's
# fixture programs; "jvm": the machine's fixture programs the JIT's tests
# run compiled too.
PROGRAMS = [
    ("torvane", "AliasedElements", None),
    ("torvane", "AllocCode", None),
    ("torvane", "AllocForms", None),
    ("torvane", "ArrayChecks", None),
    ("torvane", "ArrayCode", None),
    ("torvane", "ArrayCopies", None),
    ("torvane", "BlockSync", None),
    ("torvane", "BoundChecks", None),
    ("torvane", "BranchCode", None),
    ("torvane", "CacheChecks", None),
    ("torvane", "CallCode", None),
    ("torvane", "CalleeRules", None),
    ("torvane", "CalleeClasses", None),
    ("torvane", "ChaCalls", None),
    ("torvane", "CheckedLoops", None),
    ("torvane", "ClassFlow", None),
    ("torvane", "Commoning", None),
    ("torvane", "ConstantArguments", None),
    ("torvane", "ContendedSync", None),
    ("torvane", "Copies", None),
    ("torvane", "CountedLoops", None),
    ("torvane", "DeadStores", None),
    ("torvane", "DeferredStores", None),
    ("torvane", "Disjunctions", None),
    ("torvane", "Doublings", None),
    ("torvane", "ElementOperands", None),
    ("torvane", "ElementStores", None),
    ("torvane", "ExcludedCalls", None),
    ("torvane", "FieldEdges", None),
    ("torvane", "FieldForms", None),
    ("torvane", "FieldLoops", None),
    ("torvane", "FieldReads", None),
    ("torvane", "FloatCode", None),
    ("torvane", "FloatPrecision", None),
    ("torvane", "FpConsumers", None),
    ("torvane", "FoldedArguments", None),
    ("torvane", "FpChecks", None),
    ("torvane", "FpResults", None),
    ("torvane", "FrontEnd", None),
    ("torvane", "GuardForms", None),
    ("torvane", "HandlerStores", None),
    ("torvane", "HeldEntries", None),
    ("torvane", "HeldLocals", None),
    ("torvane", "Hoisting", None),
    ("torvane", "ImplicitChecks", None),
    ("torvane", "IndexSteps", None),
    ("torvane", "InheritedCalls", None),
    ("torvane", "InitCode", None),
    ("torvane", "InlineAlloc", None),
    ("torvane", "InlineBudgets", None),
    ("torvane", "Inlining", None),
    ("torvane", "IntCode", None),
    ("torvane", "IntForms", None),
    ("torvane", "InterfaceObjectCalls", None),
    ("torvane", "InterfaceStatics", None),
    ("torvane", "IpaSummaries", None),
    ("torvane", "KnownCopies", None),
    ("torvane", "LateCalls", None),
    ("torvane", "LateSites", None),
    ("torvane", "LevelRetries", None),
    ("torvane", "LongBranches", None),
    ("torvane", "LongCode", None),
    ("torvane", "LongPairs", None),
    ("torvane", "LoopFolds", None),
    ("torvane", "LoopVersions", None),
    ("torvane", "Loops", None),
    ("torvane", "MandelLoop", None),
    ("torvane", "ManyDimensions", None),
    ("torvane", "MemOperands", None),
    ("torvane", "MixedThrows", None),
    ("torvane", "MultiArrays", None),
    ("torvane", "NarrowCaches", None),
    ("torvane", "NarrowCopies", None),
    # Its native methods are the JIT's test program's own: both runs end
    # with the same UnsatisfiedLinkError.
    ("torvane", "NativeCode", None),
    ("torvane", "NestedInlining", None),
    ("torvane", "NullCaches", None),
    ("torvane", "NullChecks", None),
    ("torvane", "NullFlow", None),
    ("torvane", "ObjectCode", None),
    ("torvane", "ObjectResults", None),
    ("torvane", "OverflowAfterThreads", None),
    ("torvane", "OverflowCode", None),
    ("torvane", "Patterns", None),
    ("torvane", "Privatize", None),
    ("torvane", "Producers", None),
    ("torvane", "Propagation", None),
    ("torvane", "QuickCalls", None),
    ("torvane", "RacingTransfers", None),
    ("torvane", "Reflective", None),
    ("torvane", "RegWebs", None),
    ("torvane", "SelectedConstants", None),
    ("torvane", "Selects", None),
    ("torvane", "Shrinking", None),
    ("torvane", "Specialize", None),
    ("torvane", "StoreChecks", None),
    ("torvane", "Straightening", None),
    ("torvane", "SwapLoops", None),
    ("torvane", "Switches", None),
    ("torvane", "SwitchEntries", None),
    ("torvane", "SwitchForms", None),
    ("torvane", "SwitchTables", None),
    ("torvane", "SyncChains", None),
    ("torvane", "SyncCode", None),
    ("torvane", "SyncInlining", None),
    ("torvane", "TailSums", None),
    ("torvane", "ThrowCode", None),
    ("torvane", "Transfers", None),
    ("torvane", "TransferSums", None),
    ("torvane", "TrivialCalls", None),
    ("torvane", "TrivialLock", None),
    ("torvane", "TrivialNest", None),
    ("torvane", "TrivialSuper", None),
    ("torvane", "TrivialSync", None),
    ("torvane", "TryCode", None),
    ("torvane", "TypeFlow", None),
    ("torvane", "Updates", None),
    ("torvane", "VectorCounts", None),
    ("torvane", "WideOperands", None),
    ("torvane", "WidenedReads", None),
    ("torvane", "ZeroFlags", None),
    ("torvane", "ZeroStores", None),
    ("jvm", "IntArith", None),
    ("jvm", "FloatArith", None),
    ("jvm", "Arrays", None),
    ("jvm", "Strings", None),
    ("jvm", "Objects", None),
    ("jvm", "Threads", None),
    ("jvm", "ClassInit", None),
    ("jvm", "Containers", None),
]

# The compiled runs, each against the interpreted one: every method compiled
# at its first call, compiled at its second (mixed mode), and compiled when
# it runs long, loops moving into compiled code (jvmrun's default).
MODES = [("jit", ["--jit", "--eager"]), ("mixed", ["--jit", "--mixed"]), ("default", ["--jit"])]
# The compile options some programs' compiled runs take in place of
# jvmrun's: the hand-written library bodies on, the passes jvmrun leaves
# off on.
COMPILE_OPTIONS = {
    "VectorCounts": "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT",
    # The dataflow analyses and both field privatisations on.
    "NullCaches": "NINLINING;NMMI2JIT;NBUILTIN",
}
# The bound of one run.
RUN_SECONDS = 120
# The JIT's notices on the error stream, which only the compiled run prints.
JIT_NOTICE = re.compile(r"^(Start compilation .* with opt=[0-9]|linfo [0-9]+ .*I give up\.\.\.)\n", re.M)
MAIN = re.compile(r"\bpublic\s+static\s+void\s+main\s*\(")

ARGS = None


def run(classpath, name, options, folder):
    command = [ARGS.run32, ARGS.jvmrun] + options + [classpath, name]
    env = dict(os.environ)
    if name in COMPILE_OPTIONS:
        env["DARU_COMPILEOPT"] = COMPILE_OPTIONS[name]
    try:
        done = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=RUN_SECONDS, env=env)
    except subprocess.TimeoutExpired:
        return None
    return done.returncode, done.stdout, done.stderr


def run_all(classpath, name):
    with tempfile.TemporaryDirectory(prefix="fixtureruns-") as folder:
        return run(classpath, name, [], folder), {mode: run(classpath, name, options, folder)
                                                  for mode, options in MODES}


def programs_with_main(sources):
    names = set()
    for entry in os.listdir(sources):
        if not entry.endswith(".java"):
            continue
        with open(os.path.join(sources, entry), encoding="utf-8") as f:
            if MAIN.search(f.read()):
                names.add(entry[:-len(".java")])
    return names


class FixtureRuns(unittest.TestCase):
    def test_the_table_names_every_program(self):
        for folder, wanted in (("torvane", programs_with_main(ARGS.torvane[1])), ("jvm", set(ARGS.jvm[1].split(",")))):
            listed = [name for f, name, _ in PROGRAMS if f == folder]
            self.assertEqual(len(listed), len(set(listed)), folder)
            self.assertEqual(set(listed), wanted, folder)
            classes = self.folders()[folder]
            for name in listed:
                self.assertTrue(os.path.isfile(os.path.join(classes, name + ".class")), name)

    def folders(self):
        return {"torvane": ARGS.torvane[0], "jvm": ARGS.jvm[0]}

    def check(self, name, interpreted, compiled):
        self.assertIsNotNone(interpreted, f"{name}: the interpreted run did not end in {RUN_SECONDS} s")
        self.assertIsNotNone(compiled, f"{name}: the compiled run did not end in {RUN_SECONDS} s")
        self.assertEqual(compiled[0], interpreted[0], f"{name}: exit status\n{compiled[2].decode(errors='replace')}")
        self.assertEqual(compiled[1].decode(errors="replace"), interpreted[1].decode(errors="replace"),
                         f"{name}: standard output")
        self.assertEqual(JIT_NOTICE.sub("", compiled[2].decode(errors="replace")),
                         interpreted[2].decode(errors="replace"), f"{name}: error stream")

    def test_each_program_runs_compiled_as_interpreted(self):
        folders = self.folders()
        todo = [(folder, name) for folder, name, reason in PROGRAMS if not reason]
        with concurrent.futures.ThreadPoolExecutor(max_workers=ARGS.jobs) as pool:
            runs = {(folder, name): pool.submit(run_all, folders[folder], name) for folder, name in todo}
        skipped = [(name, reason) for _, name, reason in PROGRAMS if reason]
        for folder, name in todo:
            interpreted, compiled = runs[(folder, name)].result()
            for mode, _ in MODES:
                with self.subTest(program=name, mode=mode):
                    self.check(name, interpreted, compiled[mode])
        for name, reason in skipped:
            with self.subTest(program=name):
                self.skipTest(f"{name}: {reason}")
        print(f"\nfixture programs compared: {len(todo)}, skipped: {len(skipped)}", file=sys.stderr)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--run32", required=True)
    parser.add_argument("--jvmrun", required=True)
    parser.add_argument("--torvane", nargs=2, metavar=("CLASSDIR", "SRCDIR"), required=True)
    parser.add_argument("--jvm", nargs=2, metavar=("CLASSDIR", "NAMES"), required=True)
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()

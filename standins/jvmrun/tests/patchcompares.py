#!/usr/bin/env python3
"""Turns the calls that ThreeWay's compare methods return into the compare
instructions themselves: each pattern (the loads of the arguments, or the
operation before the call, then invokestatic and ireturn) must occur once;
the call's three bytes become the compare and two nops. A class patched
already is left as it is.

    patchcompares.py CLASSFILE
"""
import re
import sys

# The bytes before invokestatic (0xb8), and the compare that replaces it.
PATTERNS = [
    (b"\x26\x28", 0x97),  # dload_0 dload_2: dcmpl
    (b"\x27\x29", 0x98),  # dload_1 dload_3: dcmpg
    (b"\x22\x23", 0x95),  # fload_0 fload_1: fcmpl
    (b"\x23\x24", 0x96),  # fload_1 fload_2: fcmpg
    (b"\x67", 0x98),      # dsub: dcmpg
    (b"\x66", 0x95),      # fsub: fcmpl
]


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = bytearray(f.read())
    for before, compare in PATTERNS:
        found = [m.start() for m in re.finditer(re.escape(before) + b"\xb8..\xac", bytes(data), re.DOTALL)]
        # A class patched by an earlier run (the build runs the patch again
        # when this script or another input of its step changes) is kept.
        if not found and bytes(data).count(before + bytes([compare, 0x00, 0x00, 0xac])) == 1:
            continue
        if len(found) != 1:
            sys.exit(f"{path}: {before.hex()} b8 .. .. ac found {len(found)} times, not once")
        at = found[0] + len(before)
        data[at:at + 3] = bytes([compare, 0x00, 0x00])
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()

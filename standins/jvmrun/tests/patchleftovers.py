#!/usr/bin/env python3
"""Turns the outer calls in Leftovers' intLeft, longLeft and voidLeft into
nops: each pattern (the last instruction of the call's arguments,
invokestatic, then the return) must occur once; the call's three bytes
become nops, leaving its arguments on the operand stack at the return. A
class patched already is left as it is.

    patchleftovers.py CLASSFILE
"""
import re
import sys

# The call (invokestatic, 0xb8) with what comes before and after it.
PATTERNS = [
    b"\x74(\xb8..)\xac",    # ineg invokestatic keep ireturn
    b"\x75(\xb8..)\xad",    # lneg invokestatic keepLong lreturn
    b"\x14..(\xb8..)\xb1",  # ldc2_w 2.0 invokestatic drop return
]


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = bytearray(f.read())
    for pattern in PATTERNS:
        found = [m.start(1) for m in re.finditer(pattern, bytes(data), re.DOTALL)]
        # A class patched by an earlier run (the build runs the patch again
        # when this script or another input of its step changes) is kept.
        done = pattern.replace(b"(\xb8..)", b"\x00\x00\x00")
        if not found and len(re.findall(done, bytes(data), re.DOTALL)) == 1:
            continue
        if len(found) != 1:
            sys.exit(f"{path}: {pattern!r} found {len(found)} times, not once")
        data[found[0]:found[0] + 3] = b"\x00\x00\x00"
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()

// The just-in-time compiler torvane: the two exports a Java virtual machine
// of the classic kind looks up when it loads the compiler.
#pragma once

#include <cstdint>

extern "C" {
// Attaches the compiler to the machine whose compiler interface vector (link
// vector) is given: checks the interface versions, copies the machine's
// entries, reads the DARU_ options, prepares the loaded classes and writes
// the compiler's own entries back into the vector. Answers 0, or 1 when the
// machine was refused (the vector is then untouched). A second call on an
// attached vector only writes a reload line to the debug trace.
int java_lang_Compiler_start(uint32_t* vector);

// Copies the compiler's version text into buffer as a bounded string copy
// does: at most length bytes, zero-padded, unterminated when it does not fit.
char* jit_CompilerVersion(char* buffer, int length);
}

// Switch transformation on the bytecode form: a dense table or lookup
// switch whose cases all store an int constant into one place and meet in
// one join block becomes a range check and a load from a constant table
// (OPC_LDCTABLE) stored once.
#pragma once

namespace torvane {

struct methodinformation;

// Always 1; *changed = 1 after a rewrite (the switch block then has two
// successors). A rewrite that needs the key local (the first slot beyond
// the method's locals) raises *newLocals to at least 1; the caller adds it
// to nlocals after its walk.
int optimize_switch(methodinformation* minfo, int block, int* changed, int* newLocals);

}  // namespace torvane

// Class flow analysis on the bytecode form: for every local that receives
// a reference, the classes of the objects it can hold at each point, as a
// set over a table of classes met in the method (entry 0: a class not
// known). A cast or instance test of a local that can only hold objects
// this method made of a class that is a subclass of the target (or
// implements it) is decided at compile time; a load stored straight back into its own local goes.
#pragma once

namespace torvane {

struct methodinformation;
struct dfa_attr;

// 0 when done or not applicable ("DISABLE_CLASSFLOW", no calls, no locals,
// subroutines, sets over 256 KB, no operand stack).
int cf_main(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane

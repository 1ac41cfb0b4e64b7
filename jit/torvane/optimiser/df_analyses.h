// The bytecode-level dataflow analyses of one method in their order, over
// one scratch control: class flow, null-check elimination (before and after
// the passes that rely on it), then array-bounds-check elimination. The analyses
// decide themselves whether they run; none can fail the compile.
#pragma once

namespace torvane {

struct methodinformation;

// true when an analysis changed the block graph (the depth-first list must
// be regenerated).
bool bytecode_dataflow_analyses(methodinformation* minfo);

}  // namespace torvane

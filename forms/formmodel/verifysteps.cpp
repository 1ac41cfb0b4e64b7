// The model's steps around a re-verify of the open design: PreVfy clears what
// the last verify left on the records, PostVfy clears what the new verify no
// longer confirms. Both work on the open design's file (AnyNode's current
// file) and do nothing without one.
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"

extern "C" int PreVfy(void) { return ClearVfyMarks(AnyNode::currentFile()); }

extern "C" int PostVfy(void) { return SettleVfyMarks(AnyNode::currentFile()); }

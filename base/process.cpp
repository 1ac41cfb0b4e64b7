#include "base/toolbase.h"

// The class library's application object exists from the start of main, on
// the thread that will run the program's windows.
MerrowProcess::MerrowProcess() { IApplication::current(); }

MerrowProcess::~MerrowProcess() = default;

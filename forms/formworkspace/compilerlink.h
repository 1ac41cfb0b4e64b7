// The DDS compiler's entries that the workspace binds by name.
#pragma once

namespace wscompiler {

// The entry of the compiler library, loaded once per process; null when the
// library or the entry cannot be had.
void* entry(const char* name);

}  // namespace wscompiler

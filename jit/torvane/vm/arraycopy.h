// The array-copy movers of compiled code (helper slots 139 to 146): ESI the
// source, EDI the destination (for the _r forms one past the ends), EBX the
// number of elements; EAX, ECX, EDX and EBX are not preserved. They check
// nothing: bounds, types and overlap are settled by the caller, which takes
// the descending forms when the destination lies above an overlapping
// source.
#pragma once

extern "C" {
void ofs_system_arraycopy_1byte();
void ofs_system_arraycopy_2byte();
void ofs_system_arraycopy_4byte();
void ofs_system_arraycopy_8byte();
void ofs_system_arraycopy_1byte_r();
void ofs_system_arraycopy_2byte_r();
void ofs_system_arraycopy_4byte_r();
void ofs_system_arraycopy_8byte_r();
}

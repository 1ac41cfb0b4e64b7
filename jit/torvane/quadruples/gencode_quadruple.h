// Quadruple generation: the code attributes of a transformed method become
// quadruples in place, its stack slots become locals and the locals of the
// register arguments move to fresh numbers.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct codeattribute;

// 0 when the method is in quadruple form, 1 when generation gave up.
int generate_quadruple(methodinformation* minfo);

// Appends a unit to the source list of *slot (0, or 1 without memory).
int add_source_unit(uint16_t tag, uint16_t data, codeattribute** slot, methodinformation* minfo);
int add_source_unit_fixed(uint16_t tag, uint16_t data, uint8_t mask, int fixed, codeattribute** slot,
                          methodinformation* minfo);
int add_argument_unit(uint16_t type, int position, int classNumber, uint8_t mask, int fixed, codeattribute** slot,
                      methodinformation* minfo);

// A floating-point stack index with every double below it counted twice.
int widen_fp_index(methodinformation* minfo, const uint8_t* doubleVector, int index);

// The register wishes that x86 instructions fix: shift counts in ecx, a
// dividend at its last use in eax, long results, arguments and factors in
// their register pairs, a monitor's object in edx or ecx. Always 0.
int set_Q_register_constraints(methodinformation* minfo);

}  // namespace torvane

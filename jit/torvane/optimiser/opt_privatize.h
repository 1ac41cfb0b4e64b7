// Field privatisation of call-free instance methods with loops: fields of
// the receiver and static fields that the method only reads, in a loop or
// often, are read once into new locals in blocks inserted behind the entry
// block, and every read becomes a load of its local.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;

// 1 on success (also when nothing was done), 0 when a service failed;
// *changed becomes 1 when blocks were inserted. A method with more class
// groups than free block-table slots is left unchanged.
int privatize_fields(methodinformation* minfo, int* changed);

// The block count the driver grows the table by: n becomes 2n + 1.
void privatize_estimate(methodinformation* minfo, int32_t* n);

}  // namespace torvane

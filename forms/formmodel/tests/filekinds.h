// The file kinds a design is created with, as the tests name them.
#pragma once

#include <cstdint>

constexpr uint8_t kDisplay = 0, kPrinter = 1, kPhysical = 4;

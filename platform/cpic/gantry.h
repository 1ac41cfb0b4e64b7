// gantry32: this machine's stand-in for the SNA node's network operations
// library ("GANTRY32.DLL", entry "Gantry") and its start program
// "snastart". The node of a user is running while the file
// "snanode.active" lies in the user's run-time folder (snastart puts it
// there); the partners it knows are the lines of "snanode.conf" in the
// configuration folder, one partner LU name a line ("#" starts a comment).
// A line "rc N" makes the node answer every query with the primary return
// code N instead (a node in trouble).
//
// Both are built into the folder "sna" of the staging tree, not into lib/
// and bin/: like the node product they stand for, they are found only when
// that folder is on the library and program paths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gantry {

inline constexpr const char* kActiveFile = "snanode.active";
inline constexpr const char* kConfigFile = "snanode.conf";

// The query block of the network operations, 56 bytes, little-endian.
inline constexpr std::size_t kBlockSize = 56;
inline constexpr std::size_t kVerbOffset = 0;          // 16-bit verb code
inline constexpr std::size_t kFormatOffset = 3;        // 8-bit format
inline constexpr std::size_t kRcOffset = 4;            // 16-bit primary return code
inline constexpr std::size_t kBufferOffset = 12;       // 32-bit address of the work buffer
inline constexpr std::size_t kBufferSizeOffset = 16;   // 32-bit size of the work buffer
inline constexpr std::size_t kCountOffset = 24;        // 16-bit entries asked for / returned
inline constexpr std::size_t kOptionsOffset = 28;      // 8-bit list options

inline constexpr std::uint16_t kVerbQueryPartners = 0x2112;
inline constexpr std::uint8_t kFormatPartners = 0x30;

inline constexpr std::uint16_t kRcOk = 0;
// A block that is not a partner query, or a work buffer that is missing.
inline constexpr std::uint16_t kRcParameterCheck = 0x0001;
inline constexpr std::uint16_t kRcNodeNotStarted = 0x1B00;

// One returned entry: its 16-bit length, the partner LU name (8 characters,
// blank-padded), the network name (8 characters, blank-padded).
inline constexpr std::size_t kEntrySize = 2 + 8 + 8;

}  // namespace gantry

extern "C" {
// Runs the query in `block` (`length` bytes, at least kBlockSize): fills the
// primary return code and, on kRcOk, the count and the entries.
void Gantry(unsigned char* block, std::uint32_t length);
}

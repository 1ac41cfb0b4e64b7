// Token files: the binary layout, its reader and its compiler.
//
// Binary layout (all numbers little-endian):
//   0   "OSLX"
//   4   u16 version (1)
//   6   u16 number of sections
//   8   u32 size of the whole file
//   12  u32 CRC-32 of every byte from offset 16 on
//   16  sections, each: u8 name length, name, u16 number of items, items;
//       an item: u8 name length, name, u32 data length, data
// Section and item names are unique (items within their section) and match
// without case.
//
// Script (the resource scripts' tokens: "#" comments, "..." strings, numbers
// decimal or 0x hex):
//   TOKENS {                       # builds the sections "Tokens" and "Help"
//     CASESENSITIVE 0
//     TOKEN "CHAIN" 12001          # a word and its help panel (0: none)
//     LABEL 1 25501                # a column label and its help panel
//   }
//   SECTION "Extra" {
//     ITEM "Sizes" U16 1 2 3       # U16, U32: numbers; TEXT "..."; BYTES 0 255 ...
//   }
// Token value 0 is no token; every TOKEN and LABEL gets the next value from
// 1 in the order written. Help entry 0 has no panel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/error.h"
#include "platform/win/exports.h"

namespace lsx {

struct Item {
  std::string name;
  std::vector<std::uint8_t> data;
};
struct Section {
  std::string name;
  std::vector<Item> items;
};
using LsxFile = std::vector<Section>;

// The bytes of a token file, and back; a damaged file throws plat::Error
// "<name>: offset N: reason".
PLAT_EXPORT std::vector<std::uint8_t> encode(const LsxFile& file);
PLAT_TEST_EXPORT LsxFile decode(const std::vector<std::uint8_t>& bytes, const std::string& name);
PLAT_EXPORT LsxFile readFile(const std::filesystem::path& file);

// The script compiler; errors throw plat::ScriptError "file:line: message".
PLAT_EXPORT LsxFile compileScript(const std::string& source, const std::string& fileName);

const Item* findItem(const LsxFile& file, const std::string& section, const std::string& item);

}  // namespace lsx

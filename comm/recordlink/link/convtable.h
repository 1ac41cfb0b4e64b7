// Fetches a 256-byte single-byte conversion table for a pair of CCSIDs from
// the host's central server and stores it as a table file.
#pragma once

#include <string>

#include "comm/recordlink/items/dsitem.h"
#include "platform/win/exports.h"

constexpr U2 kCentralServerPort = 8470;

// The table file's name: both CCSIDs as at least 4 digits, then ".tbl"
// (37 and 850: "00370850.tbl").
PLAT_TEST_EXPORT std::string conversionTableName(U4 first, U4 second);
// Where the table file goes: the installation's TSNTBL folder, the file
// found on the search path, the run time's data folder from the registry,
// or beside the code-page library; "" when none.
std::string conversionTablePath(const std::string& name);

// Signs on to the server's central server and downloads the table: 0, or 3
// with the reason in the error log.
int downloadConversionTable(const std::string& server, U4 first, U4 second);

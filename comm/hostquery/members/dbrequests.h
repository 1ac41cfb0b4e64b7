// The field query of the open. Internal to the request layer.
#pragma once

#include "comm/hostquery/hostquery.h"

#include <cstddef>
#include <cstdint>

namespace hq {
struct Request;
// Sends the field query of a prepared request and writes the converted
// answer into the query's result area. `data` is the open's data buffer.
int16_t fieldQuery(Request& request, const QueryRequest& query, unsigned char* data,
                   std::size_t capacity);
}  // namespace hq

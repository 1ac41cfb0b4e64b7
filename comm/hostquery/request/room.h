// The requests: their blocks and items, the request classes and their
// threads, the queue and the link of a request, code-page translation,
// extended attributes and the local host's helpers. What the
// other rooms of the host request layer may use.
#pragma once

#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/local.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

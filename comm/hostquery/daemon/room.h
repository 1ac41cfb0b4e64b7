// The daemon link and the daemon's own requests: start, connect, named
// memory, server administration, sign-on, PTF checks, transfer blocks, the
// API calls, connection blocks, batch start and emulation. What the
// other rooms of the host request layer may use.
#pragma once


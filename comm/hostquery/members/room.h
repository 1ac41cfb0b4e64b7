// Members and files: open, read, write, block open, file information,
// device files, field data, database requests, the local host, transfers, the
// cache, source-type services, change management, message texts and focus. What the
// other rooms of the host request layer may use.
#pragma once


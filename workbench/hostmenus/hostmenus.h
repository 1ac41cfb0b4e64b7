// hostmenus: the source editor's extension behind the command word
// "MERROW". It opens local files and host members in the editor through
// local working copies (fetching, locking and putting back the member),
// saves them, adds the workbench's menu entries and answers the small
// workbench commands of the menus.
#pragma once

#include "editor/editorcore.h"

// The editor's entry: call type 1 after loading, 3 before unloading, any
// other value for a command ("L QGPL/QRPGSRC(PAY) /ST RPGLE", "S", "Z POPUP").
EDITCORE_API int LScompCall(QuilletCONTEXT* context, unsigned short callType, tele* element, char* command,
                            void** instanceSlot);

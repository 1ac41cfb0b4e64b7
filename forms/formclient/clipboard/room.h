// The node clipboard: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/clipboard/ddsclipboard.h"

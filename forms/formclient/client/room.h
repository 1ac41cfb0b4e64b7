// The designer's client window: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/client/commandkeys.h"
#include "forms/formclient/client/frameclient.h"
#include "forms/formclient/client/lowerpages.h"
#include "forms/formclient/client/outlinehandler.h"
#include "forms/formclient/client/properties.h"
#include "forms/formclient/client/workbook.h"

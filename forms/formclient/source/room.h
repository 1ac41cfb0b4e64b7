// The source page: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/source/editorpage.h"
#include "forms/formclient/source/sourceview.h"

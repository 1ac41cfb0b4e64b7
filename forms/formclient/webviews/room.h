// Web settings lists, panels and editors: what the other rooms of
// formclient may use.
#pragma once

#include "forms/formclient/webviews/weblists.h"
#include "forms/formclient/webviews/webeditors.h"

// Web settings nodes: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/websettings/websettings.h"

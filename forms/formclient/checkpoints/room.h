// The checkpoint dialogs: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/checkpoints/checkpoints.h"

// The host-call guard: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/hostguard/timeoutguard.h"

// The containers room: what the views and details rooms may use.
#pragma once
#include "forms/formclient/containers/anynodecontainer.h"
#include "forms/formclient/containers/designcontainers.h"
#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formclient/containers/specialcontainers.h"

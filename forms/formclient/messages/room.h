// User messages of the pages: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/messages/usermessages.h"

// The details room: what the other rooms may use.
#pragma once
#include "forms/formclient/details/commondetailspage.h"

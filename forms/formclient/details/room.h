// The details room: what the other rooms may use.
#pragma once
#include "forms/formclient/details/commondetailspage.h"
#include "forms/formclient/details/childpages.h"
#include "forms/formclient/details/fieldpages.h"
#include "forms/formclient/details/recordpages.h"
#include "forms/formclient/details/keywordpages.h"

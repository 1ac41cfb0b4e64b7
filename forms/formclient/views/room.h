// The views room: what the containers and details rooms may use.
#pragma once
#include "forms/formclient/views/clientpage.h"
#include "forms/formclient/views/detailsviewpage.h"
#include "forms/formclient/views/nodeobserver.h"
#include "forms/formclient/views/notebookpages.h"
#include "forms/formclient/views/treeviewpage.h"
#include "forms/formclient/views/viewers.h"

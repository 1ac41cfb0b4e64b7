// The pages of single part types, and the table that gives each type its
// pages, and the notebook of a vendor part. What the notebook may use.
#pragma once

#include "gui/kapenb/typepages/parttypepages.h"
#include "gui/kapenb/typepages/vendornotebook.h"

// Interim: the printer sample-text members of the source reader as weak
// definitions that gather nothing, so the reader links before the sample
// text handling lands. The real definitions replace these at link time.
#include "dds/ddsverify/sourcereader.h"

#define DDS_INTERIM __attribute__((weak))

DDS_INTERIM void ddsSourceInfo::ReadSNcom(char*) {}
DDS_INTERIM void ddsSourceInfo::ReadSDcom(char*) {}
DDS_INTERIM void ddsSourceInfo::ReadSScom(char*) {}
DDS_INTERIM void ddsSourceInfo::ReadSampleString(char*, unsigned short, unsigned short, int) {}
DDS_INTERIM void ddsSourceInfo::CreateSampleNode(int) {}
DDS_INTERIM short ddsSourceInfo::LinkSampleNodes(ND_Record*) { return 0; }
DDS_INTERIM short ddsSourceInfo::LinkSNSampleNodes(ND_Record*) { return 0; }
DDS_INTERIM short ddsSourceInfo::LinkSDSampleNodes(ND_Record*) { return 0; }
DDS_INTERIM ND_Field* ddsSourceInfo::NextSampleField(ND_Field*) { return nullptr; }
DDS_INTERIM int ddsSourceInfo::RPGtoDDUnumber(char*) { return 0; }
DDS_INTERIM void ddsSourceInfo::AdjustSampleText() {}
DDS_INTERIM void ddsSourceInfo::resetSampleGathering() {}

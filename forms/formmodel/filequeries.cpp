// Queries and setters of the file node.
#include "forms/formmodel/formmodel.h"

#include <cstring>

namespace {

// SetPageWidth keeps the width between these two bounds, both included.
constexpr unsigned short kMinPageWidth = 20;
constexpr unsigned short kMaxPageWidth = 378;

}  // namespace

extern "C" {

DDS_TYPES QryDDSType(ND_File* file) { return NodeFileKind(file); }

unsigned char QryFilType(ND_File* file) { return file ? file->fileType : 0; }
unsigned char QryFromSys(ND_File* file) { return file ? file->fromSys : 0; }
// The flag is tested in the second byte of fileKind and turned into a plain 0 or 1; a null file
// answers 0, the same as a file without the mark.
int QryFilCmpErr(ND_File* file) { return file && (file->fileKind[1] & FK1_COMPILE_ERROR) ? 1 : 0; }
int QryIsAFPDS(ND_File* file) { return file && (file->fileFlagsB & FFB_AFPDS) ? 1 : 0; }
int QryGMOCmtsDropped(ND_File* file) { return file && (file->fileFlagsB & FFB_GMO_CMTS_DROPPED) ? 1 : 0; }
int QrySourceDropped(ND_File* file) { return file && (file->fileFlagsA & FFA_SOURCE_DROPPED) ? 1 : 0; }
unsigned short QryExpLst(ND_File* file) { return file ? file->expLst : 0; }
unsigned char QryFilLstLvl(ND_File* file) { return file ? file->listLevel : 0; }
unsigned short QryNbrErr(ND_File* file) { return file ? file->nbrErr : 0; }
void* QryErrTable(ND_File* file) { return file ? file->errTable : nullptr; }
uint32_t QryCacheOptions(ND_File* file) { return file ? file->cacheOptions : 0; }

// Copies the whole property block. With a null file `*props` keeps what it held, so the caller
// fills it beforehand if it reads it regardless.
void QryPrtfProps(ND_File* file, PrtfProps* props) {
  if (file && props) std::memcpy(props, &file->prtfProps, sizeof(PrtfProps));
}

void SetPrtfProps(ND_File* file, PrtfProps* props) {
  if (file && props) std::memcpy(&file->prtfProps, props, sizeof(PrtfProps));
}

// The 0 for a null file lies below every width SetPageWidth stores.
unsigned short QryPageWidth(ND_File* file) { return file ? file->prtfProps.pageWidth : 0; }

// A width out of range is moved to the nearer bound, not refused: 10 is stored as 20, 400 as 378,
// and 132 stays.
void SetPageWidth(ND_File* file, unsigned short width) {
  if (!file) return;
  if (width < kMinPageWidth) width = kMinPageWidth;
  if (width > kMaxPageWidth) width = kMaxPageWidth;
  file->prtfProps.pageWidth = width;
}

}  // extern "C"

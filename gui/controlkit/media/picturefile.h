// Pictures from files for the part controls: the path search that finds a
// file without regard to case (the user's name is never rewritten), the
// bitmap and icon loaders, and the JPEG decoder over libjpeg's decompression
// interface.
#pragma once

#include <QImage>
#include <string>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IResourceLibrary;

namespace controlkit {

// The file a picture name stands for: the name as given when it exists, else
// the entry of its folder (the current one when it names none) that matches
// without case; the name as given when nothing matches.
PLAT_EXPORT std::string resolvePicturePath(const std::string& name);

// The name contains ".JPG" or ".JPEG" anywhere, in any case.
PLAT_EXPORT bool isJpegName(const std::string& name);

// A Windows bitmap file; a null image when the file is no bitmap.
PLAT_EXPORT QImage loadBitmapFile(const std::string& path);

// The first icon of an icon file; a null image when there is none.
PLAT_EXPORT QImage loadIconFile(const std::string& path);

// The bitmap or icon resource `id` of the application's user resource
// library; a null image when there is no library, no such resource, or
// bytes that are no picture of that kind.
enum class PictureResource { bitmap, icon };
PLAT_EXPORT QImage loadPictureResource(PictureResource kind, unsigned long id);

// The bitmap `id` of a resource library; a null image without the library,
// the resource or a picture in its bytes.
PLAT_EXPORT QImage loadLibraryBitmap(const IResourceLibrary* library, unsigned long id);

// Decoded pixels: 3 bytes (R, G, B) a pixel, rows top-down without padding.
struct PLAT_EXPORT RgbPixels {
  unsigned char* data = nullptr;  // malloc'ed; the caller frees it
  unsigned int width = 0, height = 0;
};

// Decodes a JPEG file. Grey pictures come out with each byte tripled, CMYK
// (stored inverted, as the usual writers store it) converted to RGB; another
// component count is refused. On failure the pixels are null and `message`
// (when given) says why.
PLAT_EXPORT RgbPixels JpegFileToRGB(const std::string& path, std::string* message = nullptr);

// Swaps the first and third byte of every pixel; false for a null buffer.
PLAT_EXPORT bool BGRFromRGB(unsigned char* buffer, unsigned int width, unsigned int height);
// Turns the rows upside down; false for a null buffer.
PLAT_EXPORT bool VertFlipBuf(unsigned char* buffer, unsigned int rowBytes, unsigned int rows);
// A copy whose rows are padded to 4 bytes (stride = ((width*24+31)/32)*4);
// null for a null buffer. The caller frees it.
PLAT_EXPORT unsigned char* MakeDwordAlignedBuf(const unsigned char* buffer, unsigned int width,
                                               unsigned int height, unsigned int* stride);

// The picture a bottom-up, 4-byte aligned BGR buffer describes (what a
// 24-bit device-independent bitmap holds).
PLAT_EXPORT QImage imageFromBottomUpBgr(const unsigned char* aligned, unsigned int width,
                                        unsigned int height, unsigned int stride);

}  // namespace controlkit

/*
 * Loads bitmaps and icons through Qt and decodes JPEG files through libjpeg into raw RGB bytes.
 * The buffer functions can be chained to turn those bytes into a picture: JpegFileToRGB gives
 * top-down RGB, BGRFromRGB and VertFlipBuf change it in place to bottom-up BGR,
 * MakeDwordAlignedBuf copies it into padded rows and imageFromBottomUpBgr makes a QImage of the
 * copy. Swapping and flipping may come in either order, but both expect unpadded three-byte pixels
 * or a matching row size. No state is kept between calls, and the raw buffers come from malloc or
 * calloc, so they are released with free.
 */
#include "gui/controlkit/media/picturefile.h"

#include <QImageReader>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <jpeglib.h>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/paths.h"

namespace controlkit {

// The exact name is tried first, so with both a.bmp and A.BMP in a folder the one asked for is
// taken. The error_code overloads turn a file system error into "not a regular file" instead of an
// exception.
std::string resolvePicturePath(const std::string& name) {
  const std::string path = plat::toLinuxPath(name);
  std::error_code ec;
  if (path.empty() || std::filesystem::is_regular_file(path, ec)) return path;
  const std::string dir = plat::directoryOf(path);
  const auto found = plat::findFileNoCase(dir.empty() ? "." : dir, plat::fileNameOf(path));
  if (!found || !std::filesystem::is_regular_file(*found, ec)) return path;
  // The search ran in "." when the name had no folder. Giving back the bare file name keeps the
  // result in the form of the input: PIC.BMP becomes pic.bmp, not ./pic.bmp.
  return dir.empty() ? found->filename().string() : found->string();
}

bool isJpegName(const std::string& name) {
  const std::string lower = plat::toLower(name);
  return lower.find(".jpg") != std::string::npos || lower.find(".jpeg") != std::string::npos;
}

namespace {
QImage readAs(const std::string& path, const char* format) {
  QImageReader reader(QString::fromStdString(path), format);
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  // Callers get ARGB32 whatever the colour depth of the file; a failed read passes through as a
  // null image.
  return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

// The manager must stay the first member: libjpeg hands the callback a pointer to it alone, and
// returnToCaller casts that pointer to the whole struct.
struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char text[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, hence the jump. The message is formatted
// before it, because the code at the jump point destroys the decompressor the message is taken
// from.
void returnToCaller(j_common_ptr info) {
  auto* exit = reinterpret_cast<ErrorExit*>(info->err);
  (*info->err->format_message)(info, exit->text);
  std::longjmp(exit->back, 1);
}

void j_putRGBScanline(const unsigned char* source, unsigned int width, unsigned char* target, unsigned int row) {
  std::memcpy(target + std::size_t(row) * width * 3, source, std::size_t(width) * 3);
}

void j_putGrayScanlineToRGB(const unsigned char* source, unsigned int width, unsigned char* target,
                          unsigned int row) {
  unsigned char* out = target + std::size_t(row) * width * 3;
  for (unsigned int x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = source[x];
}

// Inverted CMYK: each stored value is 255 minus the ink, so a channel is
// its stored value scaled by the stored black.
void putCmykScanlineToRgb(const unsigned char* source, unsigned int width, unsigned char* target,
                          unsigned int row) {
  unsigned char* out = target + std::size_t(row) * width * 3;
  for (unsigned int x = 0; x < width; ++x, source += 4, out += 3) {
    // With no black ink k is 255 and the channel is unchanged. With k = 128 a stored 200 gives 128
    // * 200 / 255 = 100. Multiplying before dividing keeps the precision, and the product fits
    // easily in an unsigned.
    const unsigned k = source[3];
    for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(k * source[c] / 255);
  }
}
}  // namespace

QImage loadBitmapFile(const std::string& path) { return readAs(path, "bmp"); }
QImage loadIconFile(const std::string& path) { return readAs(path, "ico"); }

QImage loadPictureResource(PictureResource kind, unsigned long id) {
  try {
    const std::string& bytes = IApplication::current().userResourceLibrary().resource(
        kind == PictureResource::bitmap ? plat::ResourceType::Bitmap : plat::ResourceType::Icon, id);
    QImage picture;
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()),
                         kind == PictureResource::bitmap ? "bmp" : "ico");
    return picture;
  } catch (const IAccessError&) {
    return QImage();
  }
}

QImage loadLibraryBitmap(const IResourceLibrary* library, unsigned long id) {
  QImage image;
  try {
    if (library && library->hasResource(plat::ResourceType::Bitmap, id)) {
      const std::string& bytes = library->resource(plat::ResourceType::Bitmap, id);
      image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    }
  } catch (const IAccessError&) {
    // No library: no picture.
  }
  return image;
}

RgbPixels JpegFileToRGB(const std::string& path, std::string* message) {
  const auto fail = [&](const std::string& why) {
    if (message) *message = why;
    return RgbPixels{};
  };
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return fail("cannot open " + path + ": " + std::strerror(errno));
  jpeg_decompress_struct info{};
  ErrorExit errors{};
  // jpeg_std_error fills in the whole handler table, so the replacement of error_exit has to come
  // after it; the default would end the process.
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = returnToCaller;
  // Set before the jump point so that the jump back sees them.
  unsigned char* volatile pixels = nullptr;
  // Every libjpeg error raised below lands here a second time with a nonzero value. Cleanup works
  // at any stage: info was zeroed, so destroying it is harmless even if creation failed, and free
  // accepts the null that pixels holds until the buffer exists.
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    std::free(pixels);
    return fail(path + ": " + errors.text);
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // libjpeg turns YCbCr into RGB and YCCK into CMYK by itself.
  if (info.jpeg_color_space == JCS_YCCK) info.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&info);
  // The output fields (components, width, height) are settled by jpeg_start_decompress, so they
  // are read only after it.
  const int components = info.output_components;
  if (components != 1 && components != 3 && !(components == 4 && info.out_color_space == JCS_CMYK)) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return fail(path + ": a JPEG picture of " + std::to_string(components) +
                " colour components cannot be shown");
  }
  const unsigned int width = info.output_width, height = info.output_height;
  // Widening to size_t before multiplying matters: 50000 x 50000 pixels need 7.5 billion bytes,
  // more than 32 bits can count.
  pixels = static_cast<unsigned char*>(std::malloc(std::size_t(width) * height * 3));
  if (!pixels) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return fail(path + ": not enough memory for the picture");
  }
  // One row of decoder output, with up to four bytes a pixel. It belongs to libjpeg's image pool
  // and goes with the decompressor, so it is not freed here.
  JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              width * JDIMENSION(components), 1);
  while (info.output_scanline < info.output_height) {
    jpeg_read_scanlines(&info, line, 1);
    // output_scanline has already moved past the row just read: after the first read it is 1 and
    // the row is 0.
    const unsigned int row = info.output_scanline - 1;
    if (components == 3) j_putRGBScanline(line[0], width, pixels, row);
    else if (components == 1) j_putGrayScanlineToRGB(line[0], width, pixels, row);
    else putCmykScanlineToRgb(line[0], width, pixels, row);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return RgbPixels{pixels, width, height};
}

bool BGRFromRGB(unsigned char* buffer, unsigned int width, unsigned int height) {
  if (!buffer) return false;
  const std::size_t count = std::size_t(width) * height;
  // Works in place, so a second call restores the first order.
  for (std::size_t i = 0; i < count; ++i) std::swap(buffer[i * 3], buffer[i * 3 + 2]);
  return true;
}

bool VertFlipBuf(unsigned char* buffer, unsigned int rowBytes, unsigned int rows) {
  if (!buffer) return false;
  // Row i changes places with row rows - 1 - i up to the middle. Of 5 rows, 0 and 4 then 1 and 3
  // are swapped, and row 2 stays.
  for (unsigned int i = 0; i < rows / 2; ++i)
    std::swap_ranges(buffer + std::size_t(i) * rowBytes, buffer + std::size_t(i + 1) * rowBytes,
                     buffer + std::size_t(rows - 1 - i) * rowBytes);
  return true;
}

unsigned char* MakeDwordAlignedBuf(const unsigned char* buffer, unsigned int width, unsigned int height,
                                   unsigned int* stride) {
  if (!buffer) return nullptr;
  // Rounds the row's bits up to whole 32-bit words. A width of 3 gives (72 + 31) / 32 = 3 words,
  // or 12 bytes: 9 of pixels and 3 of padding.
  const unsigned int s = ((width * 24 + 31) / 32) * 4;
  // calloc leaves the padding bytes zero, and the minimum of one byte keeps an empty picture from
  // asking for a block of size zero.
  auto* aligned = static_cast<unsigned char*>(std::calloc(std::max<std::size_t>(std::size_t(s) * height, 1), 1));
  if (!aligned) return nullptr;
  for (unsigned int row = 0; row < height; ++row)
    std::memcpy(aligned + std::size_t(row) * s, buffer + std::size_t(row) * width * 3, std::size_t(width) * 3);
  if (stride) *stride = s;
  return aligned;
}

QImage imageFromBottomUpBgr(const unsigned char* aligned, unsigned int width, unsigned int height,
                            unsigned int stride) {
  if (!aligned || width == 0 || height == 0) return QImage();
  // This image only borrows the caller's buffer. The flipped and converted result has pixels of
  // its own, so the buffer may be freed once the function returns.
  const QImage bottomUp(aligned, int(width), int(height), int(stride), QImage::Format_BGR888);
  return bottomUp.mirrored(false, true).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace controlkit

/*
 * Makes test pictures in memory and writes them to disk, through Qt for the formats it can save
 * and through libjpeg for CMYK. A gradient's red follows x and its green follows y, so a mirrored
 * or flipped picture shows up. Both writers return false when the file cannot be created.
 */
#include "gui/controlkit/tests/picturefixtures.h"

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace picturetest {

QImage gradient(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 40 % 256, y * 60 % 256, (x + y) * 25 % 256));
  return image;
}

bool writeImage(const QImage& image, const std::string& path, const char* format) {
  return image.save(QString::fromStdString(path), format, 95);
}

bool writeCmykJpeg(const std::string& path, int width, int height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  // The component count and colour space have to be set before jpeg_set_defaults, which picks its
  // settings from them.
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(width) * 4);
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &row[std::size_t(x) * 4];
      p[0] = static_cast<unsigned char>(255 - x * 30 % 200);
      p[1] = static_cast<unsigned char>(255 - y * 50 % 200);
      p[2] = static_cast<unsigned char>(200 + (x + y) % 50);
      p[3] = static_cast<unsigned char>(160 + x * 10 % 90);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffered data may reach the disk only on closing, so a failed write can first show here.
  return std::fclose(file) == 0;
}

}  // namespace picturetest

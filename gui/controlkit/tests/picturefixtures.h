// Small picture files the picture tests write: gradients that show a wrong
// channel order, a missing flip or a wrong stride, as BMP, icon and JPEG
// (RGB, grey and CMYK, the last through libjpeg's compressor since Qt's
// writer has no CMYK).
#pragma once

#include <QImage>
#include <string>

namespace picturetest {

// A picture whose every pixel differs from its neighbours in each channel.
QImage gradient(int width, int height);
bool writeImage(const QImage& image, const std::string& path, const char* format);
// Inverted CMYK samples, as the usual writers store them.
bool writeCmykJpeg(const std::string& path, int width, int height);

}  // namespace picturetest

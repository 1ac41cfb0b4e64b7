/*
 * Encodes the picture completely in memory before the file is touched, so a failed encoding throws
 * early and replaceFile gets finished bytes.
 */
#include "platform/classlib/gui/ground/picturefile.h"

#include <QBuffer>
#include <QByteArray>

#include <string_view>

#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace plat {

void writePngFile(const QImage& image, const std::filesystem::path& file) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A null image counts as an encoding failure.
  if (image.isNull() || !image.save(&buffer, "PNG")) throw Error("cannot make the picture " + file.string());
  replaceFile(file, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace plat

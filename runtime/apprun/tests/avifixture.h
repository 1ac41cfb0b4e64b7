// A video clip made by a test: an uncompressed 24-bit AVI file (the kind of
// clip an animation control plays), each frame of one colour.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace avifixture {

inline void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
inline void put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
inline std::string chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  put32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (body.size() % 2) s += '\0';
  return s;
}
inline std::string list(const char* type, const std::string& body) { return chunk("LIST", std::string(type, 4) + body); }

// Frames of `width` by `height` pixels, each of one colour (0xRRGGBB), `fps`
// frames a second.
inline void writeClip(const std::string& path, std::uint32_t width, std::uint32_t height,
                      const std::vector<std::uint32_t>& colours, std::uint32_t fps) {
  const std::uint32_t rowBytes = (width * 3 + 3) & ~3u, frameBytes = rowBytes * height;
  const auto frames = static_cast<std::uint32_t>(colours.size());
  std::string avih;
  for (std::uint32_t v : {1000000 / fps, frameBytes * fps, 0u, 0x10u, frames, 0u, 1u, frameBytes, width, height, 0u,
                          0u, 0u, 0u})
    put32(avih, v);
  std::string strh = "vidsDIB ";
  put32(strh, 0), put16(strh, 0), put16(strh, 0);
  for (std::uint32_t v : {0u, 1u, fps, 0u, frames, frameBytes, 0xffffffffu, 0u}) put32(strh, v);
  put16(strh, 0), put16(strh, 0), put16(strh, static_cast<std::uint16_t>(width)),
      put16(strh, static_cast<std::uint16_t>(height));
  std::string strf;
  put32(strf, 40), put32(strf, width), put32(strf, height), put16(strf, 1), put16(strf, 24);
  for (std::uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u}) put32(strf, v);
  const std::string hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
  std::string movi, index;
  std::uint32_t offset = 4;
  for (std::uint32_t colour : colours) {
    std::string row;
    for (std::uint32_t x = 0; x < width; ++x)
      for (int shift : {0, 8, 16}) row += static_cast<char>((colour >> shift) & 0xff);  // blue, green, red
    row.resize(rowBytes, '\0');
    std::string pixels;
    for (std::uint32_t y = 0; y < height; ++y) pixels += row;
    const std::string frame = chunk("00db", pixels);
    index += "00db", put32(index, 0x10), put32(index, offset), put32(index, frameBytes);
    movi += frame;
    offset += static_cast<std::uint32_t>(frame.size());
  }
  std::ofstream(path, std::ios::binary) << chunk("RIFF", "AVI " + hdrl + list("movi", movi) + chunk("idx1", index));
}

}  // namespace avifixture

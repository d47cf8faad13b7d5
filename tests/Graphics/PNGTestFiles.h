#pragma once
// PNG files written by the tests themselves, with libpng.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace GraphicsTesting {

struct CPNGSpec {
  int width = 1;
  int height = 1;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int bitDepth = 8;
  std::vector<png_color> palette;
  std::vector<png_byte> transparentIndexes;  // tRNS of a palette
  bool transparentColor = false;             // tRNS of a grey or RGB image
  png_color_16 transparent{};
  bool headerOnly = false;                   // stop after the header
  std::vector<std::vector<png_byte>> rows;   // packed as the colour type says
};

inline bool WritePNG(const std::string& path, const CPNGSpec& spec) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.transparentIndexes.empty())
    png_set_tRNS(png, info, spec.transparentIndexes.data(),
                 static_cast<int>(spec.transparentIndexes.size()), nullptr);
  if (spec.transparentColor)
    png_set_tRNS(png, info, nullptr, 0, &spec.transparent);
  png_write_info(png, info);
  if (!spec.headerOnly) {
    for (const auto& row : spec.rows)
      png_write_row(png, row.data());
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

// A PNG file whose header is made to state another size (its check value
// made again), with the pixels of the size it had: a small file that
// claims a large image.
inline bool RestatePNGSize(const std::string& path, uint32_t width, uint32_t height) {
  FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr)
    return false;
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, ...; the
  // check value covers the type and the 13 bytes of data.
  unsigned char chunk[17];
  bool done = std::fseek(file, 12, SEEK_SET) == 0 && std::fread(chunk, 1, sizeof chunk, file) == sizeof chunk;
  for (int i = 0; i < 4; ++i) {
    chunk[4 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    chunk[8 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  uint32_t crc = 0xffffffffu;
  for (unsigned char byte : chunk) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = crc >> 1 ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xffffffffu;
  unsigned char check[4];
  for (int i = 0; i < 4; ++i)
    check[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  done = done && std::fseek(file, 12, SEEK_SET) == 0 && std::fwrite(chunk, 1, sizeof chunk, file) == sizeof chunk &&
         std::fwrite(check, 1, 4, file) == 4;
  return std::fclose(file) == 0 && done;
}

}  // namespace GraphicsTesting

#pragma once
// PNG files for the benchmarks, and the plain libpng decode that PNG reading
// and the image cache are measured against.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

// An extent x extent RGBA file with some texture, removed when it goes.
class CTexturedPNG {
public:
  explicit CTexturedPNG(int extent)
      : extent(extent),
        path("/tmp/vexlo-bench-" + std::to_string(getpid()) + "-" + std::to_string(extent) +
             ".png") {
    FILE* out = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, extent, extent, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(extent * 4);
    for (int y = 0; y < extent; ++y) {
      for (int x = 0; x < extent; ++x) {
        row[x * 4] = static_cast<png_byte>(x ^ y);
        row[x * 4 + 1] = static_cast<png_byte>(x * 3);
        row[x * 4 + 2] = static_cast<png_byte>(y * 5);
        row[x * 4 + 3] = static_cast<png_byte>(128 + (x + y) % 128);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
  }
  ~CTexturedPNG() { std::remove(path.c_str()); }

  // One decode into a buffer of its own, as every decoded image gets.
  void DecodeWithLibpng(std::vector<png_bytep>& rows) const {
    rows.resize(extent);
    auto* pixels = static_cast<png_byte*>(std::malloc(static_cast<size_t>(extent) * extent * 4));
    for (int y = 0; y < extent; ++y)
      rows[y] = pixels + static_cast<size_t>(y) * extent * 4;
    FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    std::free(pixels);
  }

  const int extent;
  const std::string path;
};

// A film strip of `frames` square frames of `cell` pixels, each a bar whose
// length tells the frame, as knob and button images are.
inline std::string WriteBarFilmStrip(const std::string& path, int cell, int frames) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, cell, cell * frames, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(cell) * 3);
  const int barLength = cell - 4;
  for (int y = 0; y < cell * frames; ++y) {
    const int frame = y / cell;
    const bool bar = y % cell >= 6 && y % cell < 10;
    for (int x = 0; x < cell; ++x) {
      const bool lit = bar && x < 2 + barLength * frame / (frames > 1 ? frames - 1 : 1);
      row[x * 3] = static_cast<png_byte>(lit ? 250 : 40);
      row[x * 3 + 1] = static_cast<png_byte>(lit ? 150 : 40);
      row[x * 3 + 2] = static_cast<png_byte>(lit ? 20 : 48);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
  return path;
}

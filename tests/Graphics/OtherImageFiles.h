#pragma once
// Image files of the formats other than PNG, written by the tests
// themselves: BMP and GIF byte by byte, JPEG with libjpeg, TIFF with
// libtiff. Pixels are given as 8-bit R, G, B, row by row from the top.

#include <jpeglib.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace GraphicsTesting {

struct CRGBImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

inline void PutLE(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A 24-bit BMP, bottom-up rows padded to four bytes. With headerOnly, the
// headers state the size and no pixel follows.
inline bool WriteBMP(const std::string& path, const CRGBImage& image, bool headerOnly = false) {
  const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
  std::string bytes = "BM";
  PutLE(bytes, 54 + pixelBytes, 4);
  PutLE(bytes, 0, 4);
  PutLE(bytes, 54, 4);
  PutLE(bytes, 40, 4);
  PutLE(bytes, static_cast<uint32_t>(image.width), 4);
  PutLE(bytes, static_cast<uint32_t>(image.height), 4);
  PutLE(bytes, 1, 2);   // planes
  PutLE(bytes, 24, 2);  // bits per pixel
  PutLE(bytes, 0, 4);   // no compression
  PutLE(bytes, pixelBytes, 4);
  PutLE(bytes, 2835, 4);
  PutLE(bytes, 2835, 4);
  PutLE(bytes, 0, 4);
  PutLE(bytes, 0, 4);
  if (!headerOnly)
    for (int y = image.height - 1; y >= 0; --y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        bytes.push_back(static_cast<char>(p[2]));
        bytes.push_back(static_cast<char>(p[1]));
        bytes.push_back(static_cast<char>(p[0]));
      }
      bytes.append(rowBytes - static_cast<uint32_t>(image.width) * 3, '\0');
    }
  return WriteBytes(path, bytes);
}

// A GIF of 2 x 1 pixels: palette entry 0 (250, 128, 0), then entry 1, which
// the graphic control extension makes transparent.
inline bool WriteTwoPixelGIF(const std::string& path) {
  static const unsigned char kBytes[] = {
      'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen, 2-entry palette
      250, 128, 0, 1, 2, 3,                                  // palette
      0x21, 0xf9, 4, 0x01, 0, 0, 1, 0,                       // index 1 is transparent
      0x2c, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // the image, no local palette
      2, 2, 0x44, 0x0a, 0,                                   // LZW: clear, 0, 1, end (3-bit codes)
      0x3b};
  return WriteBytes(path, std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes));
}

// A baseline JPEG at quality 100 without chroma subsampling.
inline bool WriteJPEG(const std::string& path, const CRGBImage& image) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  for (int c = 0; c < info.num_components; ++c)
    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&image.rgb[static_cast<size_t>(info.next_scanline) * image.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
  return true;
}

// An uncompressed 8-bit RGB TIFF.
inline bool WriteTIFF(const std::string& path, const CRGBImage& image) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr)
    return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(image.height));
  bool written = true;
  for (int y = 0; y < image.height; ++y)
    written = TIFFWriteScanline(tiff, const_cast<uint8_t*>(&image.rgb[static_cast<size_t>(y) * image.width * 3]),
                                static_cast<uint32_t>(y), 0) == 1 &&
              written;
  TIFFClose(tiff);
  return written;
}

}  // namespace GraphicsTesting

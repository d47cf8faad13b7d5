/*
 * Writes a complete WAV file in one pass: the header first, its sizes worked out from the channel
 * lengths, then the samples frame by frame. Two small helpers put the header numbers in
 * little-endian order, as RIFF demands, whatever the machine's own order.
 */
#include "WavFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace VSTRender {

namespace {

// Lowest byte first: 0x12345678 is written as 78 56 34 12.
void Put32(std::FILE* file, uint32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 24)};
  std::fwrite(bytes, 1, 4, file);
}

void Put16(std::FILE* file, uint16_t value) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
  std::fwrite(bytes, 1, 2, file);
}

}  // namespace

bool WriteFloatWav(const std::string& path, int sampleRate,
                   const std::vector<std::vector<float>>& channels) {
  if (channels.empty()) return false;
  // fclose runs on each return from here on, but not for a null pointer.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  // The first channel sets the frame count, so the others must be at least as long.
  const uint32_t frames = static_cast<uint32_t>(channels[0].size());
  const uint16_t count = static_cast<uint16_t>(channels.size());
  // Two channels of 88200 frames make 705600 bytes. The total has to fit in 32 bits.
  const uint32_t dataBytes = frames * count * 4u;
  std::fwrite("RIFF", 1, 4, file.get());
  // The 36 bytes are what follows this field before the samples: 4 for "WAVE", 24 for the format
  // chunk with its header and 8 for the data header.
  Put32(file.get(), 36u + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, file.get());
  Put32(file.get(), 16);
  Put16(file.get(), 3);  // IEEE float
  Put16(file.get(), count);
  Put32(file.get(), static_cast<uint32_t>(sampleRate));
  // Bytes per second, 352800 for stereo at 44100; the next field is bytes per frame, 8 for stereo.
  Put32(file.get(), static_cast<uint32_t>(sampleRate) * count * 4u);
  Put16(file.get(), static_cast<uint16_t>(count * 4));
  Put16(file.get(), 32);
  std::fwrite("data", 1, 4, file.get());
  Put32(file.get(), dataBytes);
  for (uint32_t k = 0; k < frames; ++k)
    for (const auto& channel : channels) std::fwrite(&channel[k], sizeof(float), 1, file.get());
  // The error flag stays set once a write fails, so one check covers the writes above.
  return std::ferror(file.get()) == 0;
}

}  // namespace VSTRender

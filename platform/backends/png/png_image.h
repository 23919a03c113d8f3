#pragma once
// PNG files of pictures in the PC's colours, read and written with libpng: any PNG is read as
// 8-bit RGB (grey, palette and 16-bit images converted, transparency put on black).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_palette.h"

namespace ks {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row after row

  RgbImage() = default;
  RgbImage(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const RgbImage&) const = default;
};

// Throw std::runtime_error with libpng's reason (or the system's) when the file cannot be read
// or written.
RgbImage readPng(const std::filesystem::path& path);
void writePng(const std::filesystem::path& path, const RgbImage& image);
// The same in memory: the bytes of a PNG file (for a terminal's image protocols), and an image
// from such bytes (std::runtime_error when they are not one).
std::string encodePng(const RgbImage& image);
RgbImage decodePng(std::string_view bytes);

}  // namespace ks

/*
 * Reads and writes PNG images through libpng's simplified interface, in files or in memory. Both
 * readers open the source in their own way, then share one step that checks the size and decodes
 * to RGB; both writers share the filling in of size and format. Each call owns one control
 * structure for its duration, and a libpng failure becomes an exception carrying libpng's message.
 */
#include "platform/backends/png/png_image.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace ks {
namespace {

static_assert(sizeof(Rgb) == 3, "pixels are handed to libpng as packed RGB");

// Frees libpng's state on every way out, exceptions included. Copying is barred because two owners
// would free the same state.
struct ImageControl {
  png_image image;
  ImageControl() {
    // libpng expects the structure zeroed with its version set before the first call; the
    // destructor also relies on this if nothing was opened.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~ImageControl() { png_image_free(&image); }
  ImageControl(const ImageControl&) = delete;
  ImageControl& operator=(const ImageControl&) = delete;
};

std::runtime_error failure(const std::filesystem::path& path, const png_image& image) {
  return std::runtime_error(path.string() + ": " + image.message);
}

}  // namespace

namespace {

// The image whose header has been read: checked, and its pixels read as RGB.
RgbImage finishRead(ImageControl& control, const std::filesystem::path& path) {
  // Set after the header is read, since that step fills in the file's own format.
  control.image.format = PNG_FORMAT_RGB;
  // Checked before the pixels are allocated: at 16384 x 16384 they already take 805,306,368 bytes.
  if (control.image.width == 0 || control.image.height == 0 || control.image.width > 16384 ||
      control.image.height > 16384)
    throw std::runtime_error(path.string() + ": an image of " + std::to_string(control.image.width) + " x " +
                             std::to_string(control.image.height) + " pixels is not a picture for the PC");
  RgbImage out(static_cast<int>(control.image.width), static_cast<int>(control.image.height));
  const png_color black{0, 0, 0};
  if (!png_image_finish_read(&control.image, &black, out.pixels.data(), 0, nullptr)) throw failure(path, control.image);
  return out;
}

void describe(ImageControl& control, const RgbImage& image) {
  control.image.width = static_cast<png_uint_32>(image.width);
  control.image.height = static_cast<png_uint_32>(image.height);
  control.image.format = PNG_FORMAT_RGB;
}

}  // namespace

RgbImage readPng(const std::filesystem::path& path) {
  ImageControl control;
  if (!png_image_begin_read_from_file(&control.image, path.c_str())) throw failure(path, control.image);
  return finishRead(control, path);
}

RgbImage decodePng(std::string_view bytes) {
  ImageControl control;
  if (!png_image_begin_read_from_memory(&control.image, bytes.data(), bytes.size()))
    throw failure("PNG data", control.image);
  return finishRead(control, "PNG data");
}

std::string encodePng(const RgbImage& image) {
  ImageControl control;
  describe(control, image);
  // The first call, with no buffer, only reports the size needed; the second takes it as the
  // capacity and replaces it with the bytes written.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&control.image, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
    throw failure("PNG data", control.image);
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&control.image, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
    throw failure("PNG data", control.image);
  bytes.resize(size);
  return bytes;
}

void writePng(const std::filesystem::path& path, const RgbImage& image) {
  ImageControl control;
  describe(control, image);
  if (!png_image_write_to_file(&control.image, path.c_str(), 0, image.pixels.data(), 0, nullptr))
    throw failure(path, control.image);
}

}  // namespace ks

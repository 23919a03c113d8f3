/*
 * Runs the converter's command line: requestOf turns the arguments into a Request, and toPicture
 * or toPng carries it out with the conversions of picture_conversion. Mistakes in the arguments
 * are reported by requestOf itself, while failures with files travel as exceptions to
 * runPictureTool, which prints them and sets the exit status.
 */
#include "tools/picture/picture_tool.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/png/display_image.h"
#include "shared/picture_file.h"
#include "tools/picture/picture_conversion.h"

namespace ks {
namespace {

struct Request {
  std::string command;
  std::string from, to;
  PictureLook look;
  bool dither = false;
  bool monitor = false;
};

// The whole text must be the number: "3x", "+3" and an empty text are refused, as is one out of
// range.
std::optional<int> numberIn(std::string_view text, int low, int high) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{} || end != text.data() + text.size() || n < low || n > high) return std::nullopt;
  return n;
}

// Nullopt with the reason said on err for a command line that is not understood.
std::optional<Request> requestOf(std::span<const std::string_view> args, std::ostream& err) {
  Request request;
  std::vector<std::string_view> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Moves `i` on to the option's value, so that the loop does not take it for a file name as
    // well. An option that stands last has no value and gives nothing.
    auto value = [&](int low, int high) -> std::optional<int> {
      if (i + 1 >= args.size()) return std::nullopt;
      return numberIn(args[++i], low, high);
    };
    if (arg == "--high") {
      request.look.mode = HIGH_RESOLUTION;
    } else if (arg == "--palette" || arg == "--background") {
      const auto n = arg == "--palette" ? value(0, 1) : value(0, 15);
      if (!n) {
        err << "ks-picture: " << arg << " takes " << (arg == "--palette" ? "0 or 1" : "a number from 0 to 15") << "\n";
        return std::nullopt;
      }
      (arg == "--palette" ? request.look.palette : request.look.background) = *n;
    } else if (arg == "--dither") {
      request.dither = true;
    } else if (arg == "--monitor") {
      request.monitor = true;
    } else if (arg.starts_with("--")) {
      // Only two dashes mark an option; a name such as "-x" counts as a file.
      err << "ks-picture: no option " << arg << "\n" << PICTURE_TOOL_USAGE;
      return std::nullopt;
    } else {
      files.push_back(arg);
    }
  }
  // The command and the two files are told apart by their order alone, and options may stand
  // anywhere between them.
  if (files.size() != 3 || (files[0] != "to-picture" && files[0] != "to-png")) {
    err << PICTURE_TOOL_USAGE;
    return std::nullopt;
  }
  request.command = files[0];
  request.from = files[1];
  request.to = files[2];
  return request;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  // Nothing past the header and the adapter's memory is loaded by the PC either.
  std::vector<std::uint8_t> bytes(PICTURE_HEADER_BYTES + COLOUR_MEMORY_BYTES);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the end and fail bits but not the bad bit, so it is no
  // error here; gcount then gives the length really read.
  if (in.bad()) throw std::runtime_error(path + ": cannot be read");
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so the test after it also catches a disk that fills
  // up at the end, besides a file that could not be opened.
  out.close();
  if (!out) throw std::runtime_error(path + ": cannot be written");
}

void toPicture(const Request& request, std::ostream& out) {
  const RgbImage image = readPng(request.from);
  const auto memory = memoryOfImage(image, request.look, request.dither);
  // The output is opened, and an old file emptied, only once the conversion is done.
  writeBytes(request.to, pictureFileBytes(memory));
  out << "wrote " << request.to << ": " << (request.look.mode == HIGH_RESOLUTION ? "640 x 200, 2" : "320 x 200, 4")
      << " colours, from " << image.width << " x " << image.height << " pixels\n";
}

void toPng(const Request& request, std::ostream& out) {
  const auto data = pictureData(readBytes(request.from));
  if (!data) throw std::runtime_error(request.from + ": not a picture file (its first byte is not FDh, or it is too short)");
  // Mode and colours come from the options, not from the file: a high resolution picture needs
  // --high here too.
  const GraphicFrame frame = frameOfMemory(*data, request.look);
  writePng(request.to, request.monitor ? monitorImage(frame) : frameImage(frame));
  out << "wrote " << request.to << ": " << data->size() << " bytes of display memory\n";
}

}  // namespace

// Returns 0 when the file was written, 1 when the work failed and 2 when the command line was not
// understood.
int runPictureTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const auto request = requestOf(args, err);
  if (!request) return 2;
  try {
    // requestOf lets only two commands through, so anything else here is to-png.
    if (request->command == "to-picture") toPicture(*request, out);
    else toPng(*request, out);
  } catch (const std::exception& e) {
    err << "ks-picture: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace ks

#pragma once
// The page's files as ks-web serves them: the ones built into the program (web/page/ and what the
// page's build makes, embedded at build time), or a folder's (--page-dir). A request names a file
// of the list or gets nothing: no part of a URL is ever joined to a folder unchecked.
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ks::web {

struct EmbeddedFile {
  std::string_view name;  // relative to the page's folder, with "/" between folders
  std::span<const unsigned char> bytes;
};

// The files built into the program (made by the build from the page's file list).
std::span<const EmbeddedFile> embeddedPageFiles();

struct PageFile {
  std::string bytes;
  std::string_view contentType;
};

// The Content-Type of a file by its name's ending; application/octet-stream for an unknown one.
std::string_view contentTypeOf(std::string_view name);
// The page file name a request's target asks for ("/" is index.html), or none for a target that
// could not be one: an escape (%), a "..", a back-slash, an empty or hidden part.
std::optional<std::string> pageFileName(std::string_view target);

class PageFiles {
 public:
  // The built-in files.
  PageFiles();
  // The files of a folder, read at each request (the page's developer edits them as ks-web runs).
  explicit PageFiles(std::filesystem::path folder);

  std::optional<PageFile> find(std::string_view target) const;
  std::size_t size() const { return names_.size(); }

 private:
  void listFolder() const;

  std::optional<std::filesystem::path> folder_;
  mutable std::map<std::string, std::string_view, std::less<>> names_;  // built in: name -> bytes
};

}  // namespace ks::web

/*
 * Turns a request's target into a page file's bytes and content type. find() has pageFileName()
 * check the target, then looks the name up in names_, which holds either the built-in files with
 * their bytes or just the names in a folder. For a folder, a name not found makes listFolder()
 * walk it again, and readInside() reads the bytes anew for each request.
 */
#include "web/server/page_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <system_error>

namespace ks::web {
namespace {

namespace fs = std::filesystem;

struct ContentType {
  std::string_view ending;
  std::string_view type;
};

constexpr std::array<ContentType, 12> CONTENT_TYPES = {{{".html", "text/html; charset=utf-8"},
                                                        {".css", "text/css; charset=utf-8"},
                                                        {".js", "text/javascript; charset=utf-8"},
                                                        {".mjs", "text/javascript; charset=utf-8"},
                                                        {".json", "application/json"},
                                                        {".png", "image/png"},
                                                        {".svg", "image/svg+xml"},
                                                        {".ico", "image/x-icon"},
                                                        {".wasm", "application/wasm"},
                                                        {".woff2", "font/woff2"},
                                                        {".txt", "text/plain; charset=utf-8"},
                                                        {".bin", "application/octet-stream"}}};

// Refusing a leading dot covers "..", "." and hidden names at once; the list of plain characters
// leaves out "%" and the back-slash.
bool partIsSafe(std::string_view part) {
  if (part.empty() || part.front() == '.') return false;
  for (const char c : part) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// The file's bytes, opened one folder at a time from the page folder down, never through a link
// (one put in a file's place after the folder was listed, or a folder of it that is one).
std::optional<std::string> readInside(const fs::path& folder, const std::string& name) {
  // The page folder itself may be a link; O_NOFOLLOW applies to the parts below it.
  int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const fs::path relative(name);
  for (auto part = relative.begin(); at >= 0 && part != relative.end(); ++part) {
    const bool last = std::next(part) == relative.end();
    // Each part is opened relative to the folder already open, so a folder swapped meanwhile
    // cannot redirect the walk. All parts but the last must be folders.
    const int next = ::openat(at, part->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? 0 : O_DIRECTORY));
    ::close(at);
    // One descriptor is open at a time. A failed open leaves -1 here, which ends the loop with
    // nothing left to close.
    at = next;
  }
  if (at < 0) return std::nullopt;
  std::string bytes;
  std::array<char, 65536> piece;
  for (ssize_t got; (got = ::read(at, piece.data(), piece.size())) != 0;) {
    // A failed read gives none rather than the part of the file read so far.
    if (got < 0) {
      ::close(at);
      return std::nullopt;
    }
    bytes.append(piece.data(), static_cast<std::size_t>(got));
  }
  ::close(at);
  return bytes;
}

}  // namespace

std::string_view contentTypeOf(std::string_view name) {
  // The dot is part of the ending, so "a.mjs" does not match ".js". Case counts: "A.PNG" gets the
  // default.
  for (const ContentType& type : CONTENT_TYPES)
    if (name.ends_with(type.ending)) return type.type;
  return "application/octet-stream";
}

std::optional<std::string> pageFileName(std::string_view target) {
  // "/app.js?v=2" asks for "app.js".
  if (const std::size_t query = target.find_first_of("?#"); query != std::string_view::npos) target = target.substr(0, query);
  if (target.empty() || target.front() != '/') return std::nullopt;
  target.remove_prefix(1);
  if (target.empty()) return "index.html";
  std::string_view rest = target;
  while (true) {
    const std::size_t slash = rest.find('/');
    // For "/js/a.js" this checks "js", then "a.js". A slash at the end leaves an empty part, which
    // is refused.
    if (!partIsSafe(rest.substr(0, slash))) return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return std::string(target);
}

PageFiles::PageFiles() {
  for (const EmbeddedFile& file : embeddedPageFiles())
    names_.emplace(std::string(file.name), std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

PageFiles::PageFiles(fs::path folder) : folder_(fs::absolute(std::move(folder))) { listFolder(); }

// Only regular files inside the folder, found by walking it: a link leading out of it is not
// followed.
void PageFiles::listFolder() const {
  names_.clear();
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(*folder_, error); !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // is_regular_file() looks through a link, so links need the second test.
    if (!it->is_regular_file() || it->is_symlink()) continue;
    const std::string name = it->path().lexically_relative(*folder_).generic_string();
    // A name is listed only if a request could ask for it: ".git/config" or "my file.js" is left
    // out.
    if (pageFileName("/" + name) == name) names_.emplace(name, std::string_view{});
  }
}

std::optional<PageFile> PageFiles::find(std::string_view target) const {
  const std::optional<std::string> name = pageFileName(target);
  if (!name) return std::nullopt;
  auto found = names_.find(*name);
  // A file added since the last walk is found this way; one deleted since is still listed, but
  // fails in readInside().
  if (found == names_.end() && folder_) {
    listFolder();
    found = names_.find(*name);
  }
  if (found == names_.end()) return std::nullopt;
  if (!folder_) return PageFile{std::string(found->second), contentTypeOf(*name)};
  std::optional<std::string> bytes = readInside(*folder_, found->first);
  if (!bytes) return std::nullopt;
  return PageFile{std::move(*bytes), contentTypeOf(*name)};
}

}  // namespace ks::web

// The manual's error list against the programs' own tables: every error number the programs
// raise, and every location their error screens show, has its entry.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/error.h"
#include "shared/error_code_names.h"

namespace ks {
namespace {

// A file that can't be opened gives an empty string and no error, so the tests check for emptiness
// themselves; otherwise a wrong path could pass as a list with nothing in it.
std::string readSource(const std::string& path) {
  std::ifstream in(std::string(KS_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text under a "### " heading, up to the next heading.
std::string section(const std::string& text, const std::string& heading) {
  // The line feeds on both sides make the heading match a whole line, so a longer heading that
  // begins alike is not taken for it.
  const std::size_t start = text.find("\n" + heading + "\n");
  if (start == std::string::npos) return {};
  // Searching from start + 1 steps over the line feed before the section's own heading, and a
  // heading of any level ends the section.
  const std::size_t end = text.find("\n#", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ManualErrorList, HasAnEntryForEveryErrorNumberUnderItsName) {
  const std::string list = readSource("docs/manual/errors.md");
  ASSERT_FALSE(list.empty());
  std::map<int, std::string> entries;
  // Only headings that start with a number count, so "### KSMENU" makes no entry.
  const std::regex heading(R"(\n### (\d+) ([^\n]+))");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), heading); it != std::sregex_iterator(); ++it)
    entries[std::stoi((*it)[1])] = (*it)[2];
  std::set<int> codes;
  for (int code : ERROR_CODES) {
    codes.insert(code);
    ASSERT_TRUE(entries.contains(code)) << "docs/manual/errors.md has no entry \"### " << code << " ...\"";
    // A code without a name in the table needs an entry, but its heading may say anything.
    if (!errorCodeName(code).empty()) {
      EXPECT_EQ(entries[code], errorCodeName(code)) << code;
    }
  }
  // The other direction: an entry whose number is no longer among ERROR_CODES fails too.
  for (const auto& [code, name] : entries) EXPECT_TRUE(codes.contains(code)) << "no such error number: " << code << " " << name;
}

TEST(ManualErrorList, HasEveryLocationOfBothPrograms) {
  const std::string list = readSource("docs/manual/errors.md");
  // Takes the number from an enumerator such as "NAME = 12,". The comma is part of the pattern, so
  // a last enumerator written without one would not be found.
  const std::regex value(R"(\b\w+ = (\d+),)");
  // Takes 12 from a table row that begins "| 12 |"; the number must be alone in the first column.
  const std::regex row(R"(\n\| (\d+) \|)");
  for (const auto& [program, header] : {std::pair{"KSMENU", "frontend/error_location.h"}, std::pair{"KSPLAY", "presenter/core/error_location.h"}}) {
    const std::string source = readSource(header);
    const std::string table = section(list, std::string("### ") + program);
    std::set<int> locations, listed;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), value); it != std::sregex_iterator(); ++it)
      locations.insert(std::stoi((*it)[1]));
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it)
      listed.insert(std::stoi((*it)[1]));
    // If the pattern stopped matching the header, two empty sets would compare equal below.
    EXPECT_FALSE(locations.empty()) << header;
    EXPECT_EQ(listed, locations) << "the locations of " << program << " in docs/manual/errors.md and " << header;
  }
}

}  // namespace
}  // namespace ks

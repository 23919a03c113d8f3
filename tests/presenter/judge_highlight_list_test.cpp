#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "presenter/questions/highlight_list.h"

namespace ks {
namespace {

// Items a list gives, written as "q<row>:<code>" or "a:<code>", with "!" for a refusal.
std::vector<std::string> itemsOf(std::string_view list) {
  std::vector<std::string> items;
  std::size_t position = 0;
  for (;;) {
    const HighlightItem item = parseHighlightItem(list, position);
    if (item.refused) items.push_back("!");
    if (!item.found) return items;
    items.push_back(item.isAnswer ? "a:" + std::string(1, item.code)
                                  : "q" + std::to_string(item.row) + ":" + std::string(1, item.code));
  }
}

TEST(HighlightList, ItemForms) {
  struct Case {
    std::string_view list;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"q5", {"q5: "}},
      {"q52", {"q5:2"}},
      {"q123", {"q12:3"}},
      {"q120", {"q12:0"}},
      {"q12", {"q1:2"}},
      {"Q3", {"!"}},
      {"a2", {"a:2"}},
      {"ans", {"a: "}},
      {"ans4", {"a:4"}},
      {"a7", {"a: "}},  // 6 to 9 are read but leave the code blank
      {"q3 a2", {"q3: ", "a:2"}},
      {"q3,a2", {"q3: ", "a:2"}},
      {"q1 2 3", {"q12:3"}},  // blanks between the digits are skipped
      {"  ,q4q5", {"q4: ", "q5: "}},
      {"q1a", {"q1: ", "a: "}},
  };
  for (const Case& c : cases) EXPECT_EQ(itemsOf(c.list), c.items) << "list \"" << c.list << "\"";
}

TEST(HighlightList, BadCharacterEndsTheListKeepingEarlierItems) {
  struct Case {
    std::string_view list;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"q2,Q3 q4", {"q2: ", "!"}},
      {"q123 Q3", {"q12:3", "!"}},
      {"q1234", {"q12:3", "!"}},  // a fourth digit
      {"q2 Q3", {"!"}},           // an item still open for digits is refused with the list
      {"a x", {"!"}},
      {"q0 q4", {}},              // row 0 ends the list quietly
      {"q2 an", {"q2: ", "!"}},   // "an" is neither "a" and a digit nor "ans"
      {"q", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(itemsOf(c.list), c.items) << "list \"" << c.list << "\"";
}

}  // namespace
}  // namespace ks

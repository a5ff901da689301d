// The manual page against the README and the program: the same keys in the same places, and
// the options the help names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/command_line.h"

namespace gormelax {
namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A line of roff as it reads: the font macros' arguments run together, quotes gone, \- a dash.
std::string Rendered(const std::string& line) {
  std::string text;
  if (line.rfind(".B", 0) == 0 || line.rfind(".I", 0) == 0) {
    std::string rest =
        line.substr(line.find(' ') == std::string::npos ? line.size() : line.find(' '));
    bool quoted = false;
    for (const char c : rest) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c != ' ' || quoted) {
        text += c;
      }
    }
  } else {
    text = line;
  }
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  return Trimmed(text);
}

// "where: key" for every key the manual's KEYS section gives a paragraph of its own.
std::set<std::string> ManualKeys(const std::vector<std::string>& page) {
  std::set<std::string> keys;
  std::string where;
  bool in_keys = false;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::string& line = page[i];
    if (line.rfind(".SH", 0) == 0) in_keys = line == ".SH KEYS";
    if (!in_keys) continue;
    if (line.rfind(".SS ", 0) == 0) {
      where = line.substr(4);
      where.erase(std::remove(where.begin(), where.end(), '"'), where.end());
      where = Lower(where);
    } else if (line == ".TP" && i + 1 < page.size()) {
      keys.insert(where + ": " + Rendered(page[i + 1]));
    }
  }
  return keys;
}

// "where: key" for every row of the README's table of keys; a row with no place is the last
// row's place.
std::set<std::string> ReadmeKeys(const std::vector<std::string>& readme) {
  std::set<std::string> keys;
  std::string where;
  bool in_keys = false;
  for (const std::string& line : readme) {
    if (line.rfind("#", 0) == 0) in_keys = line == "### Keys";
    if (!in_keys || line.rfind("|", 0) != 0 || line.rfind("|---", 0) == 0) continue;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trimmed(cell));
    if (cells.size() < 3 || cells[0] == "where") continue;
    if (!cells[0].empty()) {
      where = cells[0];
      where.erase(std::remove(where.begin(), where.end(), '"'), where.end());
      where = Lower(where);
    }
    keys.insert(where + ": " + cells[1]);
  }
  return keys;
}

TEST(ManualTest, TheManualAndTheReadmeGiveTheSameKeys) {
  const std::set<std::string> manual = ManualKeys(Lines(GORMELAX_SOURCE_DIR "/dist/gormelax.6.in"));
  const std::set<std::string> readme = ReadmeKeys(Lines(GORMELAX_SOURCE_DIR "/README.md"));
  ASSERT_GE(manual.size(), 10u) << "the manual's KEYS were not found";
  ASSERT_GE(readme.size(), 10u) << "the README's table of keys was not found";
  for (const std::string& key : readme) {
    EXPECT_TRUE(manual.count(key)) << "the README's key is not in the manual: " << key;
  }
  for (const std::string& key : manual) {
    EXPECT_TRUE(readme.count(key)) << "the manual's key is not in the README: " << key;
  }
}

// Every long option the help lists has its paragraph in the manual's OPTIONS, and no other.
TEST(ManualTest, TheManualDescribesTheOptionsTheHelpLists) {
  const auto long_options = [](const std::string& text) {
    std::set<std::string> names;
    std::stringstream words(text);
    for (std::string word; words >> word;) {
      if (word.rfind("--", 0) != 0 || word.size() < 3) continue;
      while (!word.empty() && !std::isalnum(static_cast<unsigned char>(word.back())))
        word.pop_back();
      names.insert(word);
    }
    return names;
  };
  // The help's option column: what comes before the first gap after the indent.
  std::string help_options;
  std::stringstream usage(UsageText());
  for (std::string line; std::getline(usage, line);) {
    if (line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0) {
      help_options += line.substr(0, line.find("  ", 6)) + "\n";
    }
  }
  const std::vector<std::string> page = Lines(GORMELAX_SOURCE_DIR "/dist/gormelax.6.in");
  std::string manual_options;
  bool in_options = false;
  for (std::size_t i = 0; i + 1 < page.size(); ++i) {
    if (page[i].rfind(".SH", 0) == 0) in_options = page[i] == ".SH OPTIONS";
    if (in_options && page[i] == ".TP") manual_options += Rendered(page[i + 1]) + "\n";
  }
  const std::set<std::string> help = long_options(help_options);
  const std::set<std::string> manual = long_options(manual_options);
  ASSERT_GE(help.size(), 8u) << help_options;
  for (const std::string& name : help) {
    EXPECT_TRUE(manual.count(name)) << "the help's option is not in the manual: " << name;
  }
  for (const std::string& name : manual) {
    EXPECT_TRUE(help.count(name)) << "the manual's option is not in the help: " << name;
  }
}

}  // namespace
}  // namespace gormelax

// The README is read in a clone of the repository: the paths it quotes lead
// to what the clone holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(KELTO_SOURCE_DIR);

// Every word of every `quoted` span of the README, trailing punctuation cut.
std::vector<std::string> QuotedWords() {
  std::ifstream in((kSource / "README.md").string(), std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> words;
  for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
    size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    std::istringstream span(text.substr(open + 1, close - open - 1));
    for (std::string word; span >> word;) {
      while (!word.empty() && (word.back() == ',' || word.back() == '.' || word.back() == ';')) word.pop_back();
      words.push_back(word);
    }
    open = close;
  }
  return words;
}

TEST(Readme, NamesNoPathOutsideTheRepository) {
  std::vector<std::string> words = QuotedWords();
  ASSERT_FALSE(words.empty());
  for (const std::string& word : words) {
    EXPECT_EQ(word.find("../"), std::string::npos) << word;
  }
}

TEST(Readme, ScriptsItNamesExist) {
  for (const std::string& word : QuotedWords()) {
    if (word.rfind("bench/", 0) == 0 || word.rfind("scripts/", 0) == 0) {
      EXPECT_TRUE(fs::exists(kSource / word)) << word;
    }
  }
}

} // namespace

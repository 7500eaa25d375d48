// The CSV reader and the term table built on it.

#include "engine/platform/csv.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "engine/platform/term_table.h"

namespace heft {
namespace {

using Rows = std::vector<CsvRow>;

// Feeds text to parseCsv and compares complete row lists for good input, or the start of the error
// message for bad input. TermTable is then loaded from the same format, with languages in the
// header and a key first in each row, to check lookup, fallback, repeated keys and rejection, and
// finally the game's own table.
TEST(Csv, QuotingCommasLineBreaksAndLineEnds) {
  // Rows may differ in width. A line with nothing on it gives no row, while ",x," gives three
  // fields. CRLF ends a row outside quotes but is kept as data inside them.
  struct Case {
    const char* what;
    std::string text;
    Rows rows;
  } cases[] = {
      {"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"no final newline", "a,b", {{"a", "b"}}},
      {"CRLF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"empty fields", ",x,\n", {{"", "x", ""}}},
      {"quoted comma", "\"one, two\",3", {{"one, two", "3"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
      {"quoted line break", "k,\"line 1\nline 2\"\nnext,row", {{"k", "line 1\nline 2"}, {"next", "row"}}},
      {"quoted CRLF kept", "k,\"a\r\nb\"\r\n", {{"k", "a\r\nb"}}},
      {"empty quoted", "\"\",\"\"", {{"", ""}}},
      {"blank lines skipped", "a\n\n\nb\n", {{"a"}, {"b"}}},
      {"byte-order mark", "\xEF\xBB\xBFKey,English", {{"Key", "English"}}},
      {"UTF-8 text", "键,\"再按一次，退出\"", {{"键", "再按一次，退出"}}},
      {"trailing comma at end", "a,", {{"a", ""}}},
      {"spaces are data", " a , b ", {{" a ", " b "}}},
  };
  for (const Case& c : cases) {
    Rows rows;
    std::string error;
    // EXPECT lets the remaining cases run after a failure, and the case name tells which one
    // broke.
    EXPECT_TRUE(parseCsv(c.text, rows, error)) << c.what << ": " << error;
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST(Csv, MalformedInputIsAnErrorNamingTheLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"unclosed quote", "a,b\nc,\"never\nclosed", "line 2: a quoted field is never closed"},
      {"text after closing quote", "a,\"b\"c\n", "line 1: unexpected text after a closing quote"},
      {"quote inside unquoted", "a\nb,c\"d\n", "line 2: a quote inside an unquoted field"},
      {"line count inside quotes", "\"x\ny\nz\",ok\nbad\"", "line 4: a quote inside an unquoted field"},
  };
  for (const Case& c : cases) {
    // Starts with a leftover row to show that failure empties the output, including rows read
    // before the error, such as "a" in the third case.
    Rows rows{{"stale"}};
    std::string error;
    EXPECT_FALSE(parseCsv(c.text, rows, error)) << c.what;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    EXPECT_TRUE(rows.empty()) << c.what;
  }
}

TEST(TermTable, TermsByLanguageWithEnglishAsFallback) {
  TermTable t;
  std::string error;
  ASSERT_TRUE(t.loadText("Key,English,Chinese\n"
                         "hello,Hello,你好\n"
                         "only_en,Only English,\n"
                         "short,Short\n"
                         "multi,\"a, \"\"b\"\"\nc\",多行\n",
                         error))
      << error;
  // The key column isn't a language, so it is left out.
  EXPECT_EQ(t.languages(), (std::vector<std::string>{"English", "Chinese"}));
  EXPECT_EQ(*t.find("hello", "Chinese"), "你好");
  EXPECT_EQ(*t.find("hello", "English"), "Hello");
  // An empty cell falls back to English, as do a row that stops short and a language the table
  // lacks. Null is kept for an unknown key.
  EXPECT_EQ(*t.find("only_en", "Chinese"), "Only English");
  EXPECT_EQ(*t.find("short", "Chinese"), "Short");
  EXPECT_EQ(*t.find("multi", "English"), "a, \"b\"\nc");
  EXPECT_EQ(*t.find("hello", "Klingon"), "Hello");
  EXPECT_EQ(t.find("absent", "English"), nullptr);
}

// A table that repeats keys (a damaged file can do so millions of times) says how many, once.
TEST(TermTable, RepeatedKeysAreCountedInOneLine) {
  std::string csv = "Key,English\nhello,Hello\n";
  for (int i = 0; i < 20000; ++i) csv += "hello,Again\n";
  csv += "bye,Bye\nbye,Later\n";
  TermTable t;
  std::string error;
  LogCapture log;
  ASSERT_TRUE(t.loadText(csv, error)) << error;
  EXPECT_EQ(log.lines().size(), 1u);
  // 20000 repeats of "hello" and one of "bye" make 20001; the first occurrence of a key isn't a
  // repeat.
  EXPECT_TRUE(log.contains(LogLevel::Warning, "20001 terms repeat an earlier key (the first is 'hello')"));
  EXPECT_EQ(*t.find("hello", "English"), "Hello") << "the first is used";
  EXPECT_EQ(*t.find("bye", "English"), "Bye");
  LogCapture once;
  ASSERT_TRUE(t.loadText("Key,English\na,1\na,2\n", error));
  // A single repeat gets its own wording, naming the term instead of a count.
  EXPECT_TRUE(once.contains("term 'a' appears twice"));
}

TEST(TermTable, BadTablesAreRejected) {
  // In order: no text, a header without a language, a row wider than the header, a row without a
  // key, and an unclosed quote. A row narrower than the header is accepted, as "short" shows
  // above.
  for (const char* text : {"", "Key\nk\n", "Key,English\nk,a,b\n", "Key,English\n,no key\n", "Key,English\nk,\"open\n"}) {
    TermTable t;
    std::string error;
    EXPECT_FALSE(t.loadText(text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(TermTable, TheGamesTableLoads) {
  TermTable t;
  std::string error;
  ASSERT_TRUE(t.loadFile(assets::path("localization/terms.csv"), error)) << error;
  EXPECT_GE(t.languageIndex("English"), 0);
  EXPECT_GE(t.languageIndex("Chinese"), 0);
  // Stops the test on a missing term, since the next lines dereference the result.
  ASSERT_NE(t.find("quit_toast", "Chinese"), nullptr);
  EXPECT_EQ(*t.find("quit_toast", "Chinese"), "再按一次返回键退出程序");
  EXPECT_EQ(*t.find("quit_toast", "English"), "Click again to Exit");
  // A term with a line break has to be quoted in the file, so this covers that path with real
  // data.
  EXPECT_NE(t.find("about_text", "English")->find('\n'), std::string::npos);
}

}  // namespace
}  // namespace heft

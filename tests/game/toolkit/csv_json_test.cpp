// The toolkit's CSV and JSON helpers on real files: quoted fields, CRLF line ends, a byte-order
// mark, values beyond the header, a header-only file, the first empty line ending the objects;
// JSON that round-trips, is refused when it is not the type, and is replaced whole when saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/toolkit/helpers/analysis_csv.h"
#include "game/toolkit/helpers/analysis_json.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace {

// What the CSV cases are read into. The defaults are what a member holds until a column fills it.
struct Row {
  int id = 0;
  std::string name;
  float speed = 0;
};

// Ties each header name to the member it fills. The schema is a function-local static, built on
// the first call, so the returned reference stays valid for every later load.
const Tolva::Common::CSV::CsvSchema<Row>& rowSchema() {
  static const auto s = Tolva::Common::CSV::CsvSchema<Row>().field("id", &Row::id).field("name", &Row::name).field("speed", &Row::speed);
  return s;
}

struct Point {
  int x = 0;
  std::string label;
  // Lets the test compare a loaded result with an expected Point as a whole.
  bool operator==(const Point&) const = default;
};
// nlohmann::json finds this pair by argument-dependent lookup, so both functions must stay in the
// same namespace as Point.
void to_json(nlohmann::json& j, const Point& p) { j = {{"x", p.x}, {"label", p.label}}; }
// at() throws on a missing key and get_to() on a value of the wrong type, so a mismatched file
// cannot pass as a Point with default members.
void from_json(const nlohmann::json& j, Point& p) {
  j.at("x").get_to(p.x);
  j.at("label").get_to(p.label);
}

TEST(AnalysisCSV, ReadsObjectsFromTheFilesPeopleWrite) {
  heft::testing::TestWorld keepLog;
  heft::test::TempDir dir;
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> names;  // the rows read, by name
    std::vector<float> speeds;
  };
  const Case cases[] = {
      {"plain", "id,name,speed\n1,axe,2.5\n2,banana,0.5\n", {"axe", "banana"}, {2.5f, 0.5f}},
      {"quoted, with a comma and a quote", "id,name,speed\n1,\"big, \"\"old\"\" axe\",3\n", {"big, \"old\" axe"}, {3}},
      {"CRLF line ends", "id,name,speed\r\n1,axe,1.5\r\n2,cop,4\r\n", {"axe", "cop"}, {1.5f, 4}},
      {"a byte-order mark", "\xEF\xBB\xBFid,name,speed\n7,pizza,1\n", {"pizza"}, {1}},
      {"values beyond the header are dropped", "id,name,speed\n1,axe,2,extra,more\n", {"axe"}, {2}},
      {"the first empty line ends the objects", "id,name,speed\n1,axe,2\n\n2,cop,3\n", {"axe"}, {2}},
      {"a header only", "id,name,speed\n", {}, {}},
      {"a number written the C way whatever the locale", "id,name,speed\n1,x,1e-1\n", {"x"}, {0.1f}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (dir / ("t" + std::to_string(n++) + ".csv")).string();
    // Binary mode keeps the CRLF and byte-order-mark cases byte for byte on every platform. The
    // unnamed stream closes at the end of the statement, so the text is on disk before the load.
    std::ofstream(file, std::ios::binary) << c.text;
    const std::vector<Row> rows = Tolva::Common::CSV::AnalysisCSV::LoadCSVToArray(file, rowSchema());
    // Stops here on a mismatch, since the loop below uses the row index in both expected lists.
    // For the header-only case all three are empty and the loop does not run.
    ASSERT_EQ(rows.size(), c.names.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].name, c.names[i]);
      EXPECT_FLOAT_EQ(rows[i].speed, c.speeds[i]);
    }
  }
  // One object: the first line after the header; none from a missing file.
  std::ofstream(dir / "one.csv") << "id,name,speed\n3,money,9\n4,cop,1\n";
  auto one = Tolva::Common::CSV::AnalysisCSV::LoadCSV((dir / "one.csv").string(), rowSchema());
  ASSERT_TRUE(one);
  EXPECT_EQ(one->id, 3);
  EXPECT_FALSE(Tolva::Common::CSV::AnalysisCSV::LoadCSV((dir / "none.csv").string(), rowSchema()));
}

TEST(AnalysisJson, SavesAtomicallyAndRefusesWhatIsNotTheType) {
  heft::testing::TestWorld keepLog;
  heft::test::TempDir dir;
  using Tolva::Common::JSON::AnalysisJson;
  const std::string file = (dir / "p.json").string();
  ASSERT_TRUE(AnalysisJson::SaveJSON(Point{3, "first"}, file));
  ASSERT_TRUE(AnalysisJson::SaveJSON(Point{4, "second"}, file));  // replaces the file whole
  EXPECT_EQ(AnalysisJson::LoadJSONFromFile<Point>(file), (Point{4, "second"}));
  // Counts the regular files directly in the directory: p.json alone gives 1, and a temporary left
  // by either save would give 2 or more.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1) << "no temporary file is left beside it";
  // The first two texts do not parse at all. The last two are valid JSON that from_json rejects:
  // one has no "x", the other holds the string "3" where an int is expected.
  const struct {
    const char* what;
    std::string text;
  } refused[] = {{"empty", ""}, {"not JSON", "{x: 1"}, {"another shape", R"({"y": 2})"}, {"a wrong type", R"({"x": "3", "label": 1})"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    std::ofstream(file, std::ios::trunc) << r.text;
    EXPECT_FALSE(AnalysisJson::LoadJSONFromFile<Point>(file));
  }
  EXPECT_FALSE(AnalysisJson::LoadJSONFromFile<Point>((dir / "missing.json").string()));
  // The parent directories do not exist, and the save must report that by returning false, neither
  // throwing nor claiming success.
  EXPECT_FALSE(AnalysisJson::SaveJSON(Point{1, "x"}, (dir / "no/such/dir/p.json").string())) << "a failed write says so";
}

}  // namespace

// The JSON of `kelvanor design` against docs/json.md: every field the
// program prints is documented with its type, and every documented field is
// printed.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"

namespace kelvanor::testing {
namespace {

using Json = nlohmann::ordered_json;

// The table of docs/json.md's section "A design": path -> type.
// The fields of one section's table ("## A design", "## A cascade").
std::map<std::string, std::string> DocumentedFields(
    std::string_view section = "## A design") {
  std::map<std::string, std::string> fields;
  bool inDesign = false;
  for (const std::string& line :
       Lines(FileText(KELVANOR_SOURCE_DIR "/docs/json.md"))) {
    if (line.starts_with("## ")) inDesign = line == section;
    if (!inDesign || !line.starts_with("| `")) continue;
    const std::size_t pathEnd = line.find("` |", 3);
    const std::size_t typeEnd = line.find(" |", pathEnd + 3);
    fields[line.substr(3, pathEnd - 3)] =
        line.substr(pathEnd + 4, typeEnd - pathEnd - 4);
  }
  return fields;
}

std::string TypeOf(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_number_integer()) return "integer";
  if (value.is_number()) return "number";
  if (value.is_string()) return "string";
  if (value.is_array()) return "array";
  return "object";
}

// Whether a value of `actual` type fits the documented type: "number" takes
// any number, "X or null" also null.
bool Fits(const std::string& actual, const std::string& documented) {
  const std::string type = documented.ends_with(" or null")
                               ? documented.substr(0, documented.size() - 8)
                               : documented;
  if (actual == "null") return type != documented;
  return actual == type || (type == "number" && actual == "integer");
}

std::string MemberPath(const std::string& parent, const std::string& key) {
  const bool plain =
      key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789") ==
          std::string::npos &&
      !(key[0] >= '0' && key[0] <= '9');
  const std::string name = plain ? key : "\"" + key + "\"";
  return parent.empty() ? name : parent + "." + name;
}

// Every path of `value` with the types found there; the elements of a list
// are the objects whose members the table lists.
void CollectPaths(const Json& value, const std::string& path,
                  std::map<std::string, std::set<std::string>>& paths) {
  if (!path.empty() && !path.ends_with("[]")) {
    paths[path].insert(TypeOf(value));
  }
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      CollectPaths(member, MemberPath(path, key), paths);
    }
  } else if (value.is_array()) {
    for (const Json& element : value) CollectPaths(element, path + "[]", paths);
  }
}

using JsonFieldsTest = ProgramFixture;

// The designs of one table of docs/json.md, each printed as JSON: every
// field printed is documented with its type, every documented one printed.
struct DocumentedDesigns {
  std::string_view section;
  std::vector<std::string> designs;
};

TEST_F(JsonFieldsTest, EveryFieldIsDocumentedAndEveryDocumentedFieldIsThere) {
  const DocumentedDesigns tables[] = {
      // Each order; a spread and none; an op-amp that leaves no passband.
      {"## A design",
       {"--order 1 --cutoff 1k",
        "--order 2 --cutoff 4.7k --tolerance 5 --trials 0",
        "--order 3 --cutoff 2.2meg --tolerance 10 --trials 50 --spec 5 "
        "--distribution normal",
        "--order 2 --cutoff 36M --gbw 10k --trials 0",
        "--order 3 --cutoff 1k --fit nearest --trials 0"}},
      // Both kinds, a ripple and none, first-order sections, widened
      // windows, a spread and none.
      {"## A cascade",
       {"--order 5 --cutoff 1k --family chebyshev --ripple 0.5 --trials 20 "
        "--spec 10",
        "--order 4 --cutoff 10k --kind lowpass --family bessel --trials 0",
        "--order 10 --cutoff 1k --kind lowpass --family chebyshev --ripple 3 "
        "--trials 0 --gbw 10k"}},
  };
  for (const DocumentedDesigns& table : tables) {
    SCOPED_TRACE(table.section);
    const std::map<std::string, std::string> documented =
        DocumentedFields(table.section);
    ASSERT_GT(documented.size(), 50u);
    std::map<std::string, std::set<std::string>> printed;
    for (const std::string& design : table.designs) {
      ASSERT_EQ(Run("design --format json " + design), 0) << design << Stderr();
      const Json json = Json::parse(Stdout());
      std::map<std::string, std::set<std::string>> paths;
      CollectPaths(json, "", paths);
      for (const auto& [path, types] : paths) {
        const auto entry = documented.find(path);
        if (entry == documented.end()) {
          ADD_FAILURE() << design << ": " << path << " is not in docs/json.md";
          continue;
        }
        for (const std::string& type : types) {
          EXPECT_TRUE(Fits(type, entry->second))
              << design << ": " << path << " is " << type << ", documented as "
              << entry->second;
        }
        printed[path].insert(types.begin(), types.end());
      }
    }
    for (const auto& [path, type] : documented) {
      EXPECT_TRUE(printed.contains(path))
          << path << " is documented but was not printed";
    }
  }
}

TEST_F(JsonFieldsTest, NumbersReadBackToTheProgramsValues) {
  // The parts CSV gives each part's shortest text: of the float for the
  // nearest fit's single-precision parts, of the double for the best fit's.
  // The JSON must hold the same number exactly.
  for (const char* fit : {"nearest", "best"}) {
    SCOPED_TRACE(fit);
    const std::string design =
        "--order 3 --cutoff 4.7k --tolerance 5 --trials 0 --fit " +
        std::string(fit);
    ASSERT_EQ(Run("design --format json " + design), 0);
    const std::string text = Stdout();
    const Json json = Json::parse(text);
    // Written again from the doubles read, every number has the same text.
    EXPECT_EQ(json.dump(2) + "\n", text);
    ASSERT_EQ(Run("design --format csv " + design), 0);
    const auto records = ParseCsv(Stdout());
    ASSERT_EQ(records.size(), json.at("parts").size() + 1);
    const bool single = std::string(fit) == "nearest";
    const auto readBack = [&](const std::string& field) {
      const double value = CsvNumber(field);
      return single ? static_cast<double>(static_cast<float>(value)) : value;
    };
    for (std::size_t i = 0; i < json.at("parts").size(); ++i) {
      const Json& part = json.at("parts")[i];
      EXPECT_EQ(part.at("ideal").get<double>(), readBack(records[i + 1][1]));
      EXPECT_EQ(part.at("chosen").get<double>(), readBack(records[i + 1][2]));
    }
    EXPECT_EQ(json.at("cutoff_hz").get<double>(), 4700.0);
  }
}

}  // namespace
}  // namespace kelvanor::testing

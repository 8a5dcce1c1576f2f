#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor {

// Writes one JSON document into a text as it is built, member by member,
// without a tree in between. The layout is that of nlohmann's dump, which
// the program wrote before: compact, or each member and element on a line
// of its own indented by `indentBlanks` a level, "key": value.
//
// Numbers: the shortest text that reads back to the same double (1000.0,
// 0.001, 8.2e-08, 1e+21); not finite: null. Texts: `"` and `\` escaped, the
// control characters as \n, \t ... or \u001f; UTF-8 kept, and any byte that
// is not part of a valid UTF-8 character written as U+FFFD, so text from
// any input never breaks the document.
//
// The calls must form one valid value: a Key before each member of an
// object, none in an array, each Begin closed by an End. The writer does
// not check this.
class JsonWriter {
 public:
  static constexpr int kCompact = -1;

  // Appends to `out`, which must outlive the writer.
  explicit JsonWriter(std::string& out, int indentBlanks = kCompact);

  JsonWriter& Key(std::string_view name);
  JsonWriter& BeginObject();
  JsonWriter& BeginArray();
  JsonWriter& End();
  JsonWriter& Number(double value);
  JsonWriter& Integer(std::int64_t value);
  JsonWriter& Unsigned(std::uint64_t value);
  JsonWriter& String(std::string_view text);
  JsonWriter& Null();

 private:
  // Before a member's key or an array's element: the comma and line break.
  void StartItem();
  // Before any value: StartItem unless a key has just been written.
  void StartValue();
  void NewLine(std::size_t depth);

  std::string& out_;
  int indentBlanks_;
  struct Level {
    std::uint32_t items = 0;  // written so far
    char closing = '}';
  };
  // The objects and arrays open, outermost first.
  std::vector<Level> open_;
  bool afterKey_ = false;
};

// The text JsonWriter writes for a number: JSON's form of the shortest
// digits that read back to the same double, or "null".
void AppendJsonNumber(double value, std::string& out);

// `text` as a JSON string, quotes included (see JsonWriter).
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace kelvanor

#include "values/standard_value_file.h"

#include <bit>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "console/text_console.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

// Why a file cannot be opened, in the console's words, or null when nothing
// stands in the way.
const char* OpenRefusal(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_directory(path.parent_path(), error)) {
    return "Path not found";
  }
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "File not found";
  if (!std::filesystem::is_regular_file(status)) {
    return "Path/File access error";
  }
  return nullptr;
}

std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (const char* refusal = OpenRefusal(path)) {
    Console().ReportFatalError(refusal, name);
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) Console().ReportFatalError("Permission denied", name);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  if (file.bad()) Console().ReportFatalError("Device I/O error", name);
  return bytes;
}

double DecodeLittleEndianDouble(const unsigned char* bytes) {
  std::uint64_t bits = 0;
  for (std::size_t i = kValueBytes; i-- > 0;) bits = (bits << 8) | bytes[i];
  return std::bit_cast<double>(bits);
}

}  // namespace

StandardValueFile StandardValueFile::Open(const std::filesystem::path& path,
                                          std::size_t recordBytes) {
  return StandardValueFile(path.filename().string(), ReadWholeFile(path),
                           recordBytes);
}

StandardValueFile::StandardValueFile(std::string name,
                                     std::vector<unsigned char> bytes,
                                     std::size_t recordBytes)
    : name_(std::move(name)),
      bytes_(std::move(bytes)),
      recordBytes_(recordBytes) {}

double StandardValueFile::Read(std::int64_t recordNumber) const {
  if (recordNumber < 1) ReportRecordError("Bad record number", recordNumber);
  if (recordNumber > recordCount()) {
    ReportRecordError("Input past end of file", recordNumber);
  }
  const auto offset = static_cast<std::size_t>(recordNumber - 1) * recordBytes_;
  return DecodeLittleEndianDouble(bytes_.data() + offset);
}

void StandardValueFile::Close() {
  bytes_.clear();
  bytes_.shrink_to_fit();
}

std::int64_t StandardValueFile::recordCount() const {
  return static_cast<std::int64_t>(bytes_.size() / recordBytes_);
}

void StandardValueFile::ReportRecordError(const char* message,
                                          std::int64_t recordNumber) const {
  char number[24];
  const auto end =
      std::to_chars(number, number + sizeof number, recordNumber).ptr;
  Console().ReportFatalError(message,
                             name_ + " record " + std::string(number, end));
}

}  // namespace kelvanor

/*
 * Turns a file of fixed-length records into a table of doubles in memory, or into a fault worded
 * for the console. Loading first asks the file system for a reason to refuse, then reads the bytes
 * under a size cap, and the constructor decodes them and judges once whether they form a sound
 * series. Lookups afterwards use only the table, and their faults name the file and the record.
 */
#include "values/standard_value_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include "values/value_files.h"

namespace kelvanor {
namespace {

bool PermissionDenied(const std::error_code& error) {
  return error == std::errc::permission_denied;
}

// Why a file cannot be read, in the console's words, or null when nothing
// stands in the way.
const char* OpenRefusal(const std::filesystem::path& path) {
  // The directory is tested before the file, so a missing directory is told apart from a missing
  // file. The calls take an error code and so report failures through it instead of throwing
  // filesystem errors.
  std::error_code error;
  const auto directory = std::filesystem::status(path.parent_path(), error);
  if (PermissionDenied(error)) return "Permission denied";
  if (!std::filesystem::is_directory(directory)) return "Path not found";
  const auto status = std::filesystem::status(path, error);
  if (PermissionDenied(error)) return "Permission denied";
  if (!std::filesystem::exists(status)) return "File not found";
  if (!std::filesystem::is_regular_file(status)) {
    return "Path/File access error";
  }
  // A size that cannot be taken is no refusal here, since the read enforces the same cap itself.
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > kLargestValueFileBytes) return "Out of memory";
  return nullptr;
}

// At most one byte past the cap is read, so a file that grew after its size
// was taken is still refused without reading it whole. It is read in pieces
// through a buffer that is never filled first: zeros written for the cap,
// or even for a piece, would cost a small file's read (a few kilobytes)
// more than the read.
std::variant<std::vector<unsigned char>, const char*> ReadBytes(
    const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "Permission denied";
  constexpr std::size_t kPieceBytes = 16 * 1024;
  const auto piece = std::make_unique_for_overwrite<char[]>(kPieceBytes);
  std::vector<unsigned char> bytes;
  // At exactly the cap one more byte is still asked for: a file of 1048576 bytes ends there and
  // passes, while one of 1048577 leaves the loop over the cap and is refused below.
  while (bytes.size() <= kLargestValueFileBytes) {
    const std::size_t wanted =
        std::min(kPieceBytes, kLargestValueFileBytes + 1 - bytes.size());
    file.read(piece.get(), static_cast<std::streamsize>(wanted));
    // The last piece is usually short, which sets the stream's fail state, so the bytes that did
    // arrive are kept before the stream is tested.
    bytes.insert(bytes.end(), piece.get(), piece.get() + file.gcount());
    if (!file) break;
  }
  // Reaching the end also fails the stream; only the bad state means that the device failed.
  if (file.bad()) return "Device I/O error";
  if (bytes.size() > kLargestValueFileBytes) return "Out of memory";
  return bytes;
}

// Needs eight readable bytes but no alignment: with 12-byte records the second value starts at
// offset 12. On a big-endian machine the bits are built from the last byte down.
double DecodeLittleEndianDouble(const unsigned char* bytes) {
  std::uint64_t bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, bytes, kValueBytes);
  } else {
    for (std::size_t i = kValueBytes; i-- > 0;) bits = (bits << 8) | bytes[i];
  }
  return std::bit_cast<double>(bits);
}

}  // namespace

std::variant<StandardValueFile, DesignFault> StandardValueFile::Load(
    const std::filesystem::path& path, std::size_t recordBytes) {
  std::string name = path.filename().string();
  if (const char* refusal = OpenRefusal(path)) {
    return DesignFault{refusal, name};
  }
  auto bytes = ReadBytes(path);
  if (const auto* refusal = std::get_if<const char*>(&bytes)) {
    return DesignFault{*refusal, name};
  }
  return StandardValueFile(std::move(name),
                           std::get<std::vector<unsigned char>>(bytes),
                           recordBytes);
}

// A record size below 8 would let the last decode run past the bytes, and 0 would divide by zero.
// With 12-byte records, 30 bytes give two values and set cutShort_, the six left over being
// dropped.
StandardValueFile::StandardValueFile(std::string name,
                                     const std::vector<unsigned char>& bytes,
                                     std::size_t recordBytes)
    : name_(std::move(name)), cutShort_(bytes.size() % recordBytes != 0) {
  const std::size_t count = bytes.size() / recordBytes;
  values_.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    values_.push_back(DecodeLittleEndianDouble(bytes.data() + k * recordBytes));
  }
  // Finiteness is checked before the order because a NaN would make the sort test meaningless.
  // Equal neighbours pass, zero does not.
  soundSeries_ = !values_.empty() && !cutShort_ &&
                 std::all_of(values_.begin(), values_.end(),
                             [](double value) {
                               return std::isfinite(value) && value > 0;
                             }) &&
                 std::is_sorted(values_.begin(), values_.end());
}

std::variant<double, DesignFault> StandardValueFile::Read(
    std::int64_t recordNumber) const {
  if (recordNumber < 1) return RecordFault("Bad record number", recordNumber);
  if (recordNumber > recordCount()) {
    return RecordFault("Input past end of file", recordNumber);
  }
  // The value comes back as stored, so a damaged file can yield a NaN or an infinity here.
  return values_[static_cast<std::size_t>(recordNumber - 1)];
}

// The record need not exist: RoundToStandard places faults at record 0 and at one past the last.
// The longest 64-bit number takes 20 characters with its sign, and to_chars adds no terminator,
// hence the explicit end.
DesignFault StandardValueFile::RecordFault(const char* message,
                                           std::int64_t recordNumber) const {
  char number[24];
  const auto end =
      std::to_chars(number, number + sizeof number, recordNumber).ptr;
  return {message, name_ + " record " + std::string(number, end)};
}

}  // namespace kelvanor

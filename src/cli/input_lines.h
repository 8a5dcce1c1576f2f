#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>

namespace kelvanor {

// The bytes of an open file descriptor as a stream buffer, read as they
// come (a pipe's line is there as soon as it is written). A read that a
// stop signal interrupts (platform/stop_signal.h) is the end of the input,
// so that the reader can end in order; any other failed read throws
// std::system_error with its errno. Does not close the descriptor.
class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  std::array<char, 64 * 1024> buffer_{};
};

// How ReadLine ended.
enum class LineRead {
  kLine,     // `line` holds a whole line, without its line end
  kTooLong,  // `line` holds its first `capBytes`; the rest is still unread
  kEnd,      // no more input; `line` is empty
};

// Reads one line of at most `capBytes` bytes; the last line of the input
// needs no line end. Throws what the buffer throws.
LineRead ReadLine(std::streambuf& input, std::size_t capBytes,
                  std::string& line);

// Reads up to and with the next line end; returns the bytes passed over.
std::size_t SkipRestOfLine(std::streambuf& input);

}  // namespace kelvanor

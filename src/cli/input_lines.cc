/*
 * Reads text from a file descriptor and cuts it into lines of limited length; after kTooLong, a
 * caller that wants the next line first passes over the rest with SkipRestOfLine.
 */
#include "cli/input_lines.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/stop_signal.h"

namespace kelvanor {

DescriptorInput::int_type DescriptorInput::underflow() {
  for (;;) {
    // Tested again after an EINTR below, so a signal that is not a stop signal merely repeats the
    // read.
    if (PendingStopSignal() != 0) return traits_type::eof();
    const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
    if (count > 0) {
      setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
      return traits_type::to_int_type(buffer_[0]);
    }
    if (count == 0) return traits_type::eof();
    if (errno != EINTR) {
      throw std::system_error(errno, std::generic_category(), "read");
    }
  }
}

LineRead ReadLine(std::streambuf& input, std::size_t capBytes,
                  std::string& line) {
  using Traits = std::streambuf::traits_type;
  line.clear();
  for (;;) {
    const auto c = input.sgetc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      return line.empty() ? LineRead::kEnd : LineRead::kLine;
    }
    input.sbumpc();
    if (c == '\n') return LineRead::kLine;
    line.push_back(Traits::to_char_type(c));
    // Peeking tells a full line from a longer one. With a cap of 3, "abc" and its line end is
    // kLine, while "abcd" gives "abc" and kTooLong with "d" still unread.
    if (line.size() == capBytes && !Traits::eq_int_type(input.sgetc(), '\n') &&
        !Traits::eq_int_type(input.sgetc(), Traits::eof())) {
      return LineRead::kTooLong;
    }
  }
}

std::size_t SkipRestOfLine(std::streambuf& input) {
  using Traits = std::streambuf::traits_type;
  std::size_t skipped = 0;
  for (auto c = input.sbumpc(); !Traits::eq_int_type(c, Traits::eof());
       c = input.sbumpc()) {
    // The line end counts too: a rest of "d" and its line end gives 2.
    ++skipped;
    if (c == '\n') break;
  }
  return skipped;
}

}  // namespace kelvanor

#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/op_amp_table.h"
#include "values/value_files.h"

namespace kelvanor {

// When a batch hands its records on: as each is written, for a reader that
// waits for the answer to each line it sends (a pipe, a FIFO, a socket, a
// terminal), or as the stream's buffer fills (a file).
enum class RecordFlush { kEachRecord, kWhenBufferFull };

// The longest batch line; a longer one is an error record.
inline constexpr std::size_t kBatchLineCapBytes = 64 * 1024;

// `kelvanor batch` with the arguments after "batch": reads the designs from
// the file named or from `in`, writes one result a line to `out`, and
// returns the exit status: 0 when every line was designed, 1 otherwise.
// A line longer than kBatchLineCapBytes gives an error record and the batch
// goes on. The batch stops at once when `out` fails (status 1), when the
// input cannot be read (status 2, with the reason on `err`), and after the
// record in hand when a stop signal n arrives (status 128 + n, every
// finished record handed on).
int RunBatchCommand(const std::vector<std::string>& arguments,
                    const ValueFiles& files, const LoadedOpAmpTable& opAmps,
                    std::istream& in, std::ostream& out, std::ostream& err,
                    RecordFlush flush = RecordFlush::kWhenBufferFull);

}  // namespace kelvanor

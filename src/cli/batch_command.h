#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/op_amp_table.h"
#include "values/value_files.h"

namespace kelvanor {

// `kelvanor batch` with the arguments after "batch": reads the designs from
// the file named or from `in`, writes one result a line to `out`, and
// returns the exit status: 0 when every line was designed, 1 otherwise.
int RunBatchCommand(const std::vector<std::string>& arguments,
                    const ValueFiles& files, const LoadedOpAmpTable& opAmps,
                    std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kelvanor

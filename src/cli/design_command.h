#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/op_amp_table.h"
#include "values/value_files.h"

namespace kelvanor {

// `kelvanor design` with the arguments after "design": prints the design to
// `out`, writes the export files asked for, and returns the exit status.
// Every fault is one line on `err`; nothing is written when the command line
// is refused, a data file fails, the op-amp asked for cannot be had from
// `opAmps` or an export cannot be written.
int RunDesignCommand(const std::vector<std::string>& arguments,
                     const ValueFiles& files, const LoadedOpAmpTable& opAmps,
                     std::ostream& out, std::ostream& err);

}  // namespace kelvanor

#pragma once

#include <string>

namespace kelvanor {

// Why a design could not be made, in the words of the console's fatal report:
// "Input past end of file" at "CAPTRARY.DAT record 146". The core returns it
// as a value; each client reports it in its own way.
struct DesignFault {
  std::string message;
  // The file name, followed by " record n" when reading record n failed.
  std::string place;
  bool operator==(const DesignFault&) const = default;
};

}  // namespace kelvanor

/*
 * Keeps one shared record, built on first use and reset in place.
 */
#include "shell/design_record.h"

namespace kelvanor {

DesignRecord& Design() {
  static DesignRecord record;
  return record;
}

void ResetDesignRecord() { Design() = DesignRecord{}; }

bool PassAbandoned() { return Design().abandonFlag == kAbandoned; }

}  // namespace kelvanor

/*
 * Polls with a zero timeout, so it never blocks; a failed poll counts as no input.
 */
#include "platform/terminal/pending_input.h"

#include <poll.h>

namespace kelvanor {

bool InputWaiting(int fd) {
  pollfd input{fd, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && input.revents != 0;
}

}  // namespace kelvanor

#pragma once

namespace kelvanor {

// True when bytes wait to be read on `fd` (or it has hung up), so that the
// screen need not be drawn before the next key is taken: a paste is then
// shown once, when its last key has been read.
bool InputWaiting(int fd);

}  // namespace kelvanor

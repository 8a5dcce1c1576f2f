#pragma once

namespace kelvanor {

// What Debian's chafa knows of the terminal from the environment (TERM,
// TERM_PROGRAM and the like): whether its kind shows sixel or kitty images.
struct LibraryKnowledge {
  bool sixel = false;
  bool kitty = false;
};
LibraryKnowledge LibraryKnowledgeOf(char** environment);

}  // namespace kelvanor

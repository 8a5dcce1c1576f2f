/*
 * Looks up in chafa's terminal database which image sequences the terminal described by the
 * environment has.
 */
#include "frontends/terminal/chafa_pixels.h"

#include <chafa.h>

namespace kelvanor {
namespace {

ChafaTermInfo* DetectTerminal(char** environment) {
  return chafa_term_db_detect(chafa_term_db_get_default(), environment);
}

}  // namespace

LibraryKnowledge LibraryKnowledgeOf(char** environment) {
  ChafaTermInfo* info = DetectTerminal(environment);
  // Both answers are read before the unref below gives up the reference to the terminal's
  // description.
  const LibraryKnowledge knowledge{
      chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS) != FALSE,
      chafa_term_info_have_seq(
          info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1) != FALSE};
  chafa_term_info_unref(info);
  return knowledge;
}

}  // namespace kelvanor

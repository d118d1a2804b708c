// Tool windows: the word-list editors, the styles dialog, the options dialog, the help browser,
// printing, the scratchpad and the About window. Each window is owned by its handle in
// corvane/shell/shell.h and destroyed on close, which empties the handle.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"

namespace corvane {

// ---- Word-list editors ------------------------------------------------------------------------

// ---- Styles -----------------------------------------------------------------------------------

// ---- Options dialog ---------------------------------------------------------------------------

// ---- Help browser -----------------------------------------------------------------------------

// ---- Printing, scratchpad and About -----------------------------------------------------------

}  // namespace corvane

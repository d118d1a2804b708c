// What the files of the pipeline share beyond its chief header.
#pragma once
#include <vector>

#include "corvane/model/entry.h"

namespace corvane::pipeline_detail {

// populate and populate_by_page on a list the caller keeps: the records are moved out of it
// into the tree, and the emptied list keeps its memory.
std::vector<Entry> nest_records(std::vector<Entry>& entries, bool by_page);

}  // namespace corvane::pipeline_detail

// What the files of the pipeline share beyond its chief header.
#pragma once
#include <cstdint>
#include <vector>

#include "corvane/model/model.h"

namespace corvane::pipeline_detail {

// populate and populate_by_page on a list the caller keeps: the records are moved out of it
// into the tree, and the emptied list keeps its memory.
std::vector<Entry> nest_records(std::vector<Entry>& entries, bool by_page);

// add_heads and then combine_entries (by heading) over card records taken in the given order,
// making entry records of the merged ones only; written into `out`, emptied first. The order's
// stretch [begin, end) alone, which must begin with a main heading's first record.
void merge_records(const std::vector<CardRecord>& records, const std::vector<std::uint32_t>& order,
                   std::size_t begin, std::size_t end, std::vector<Entry>& out);

// normalize_entries over the first `count` lists, one after another as one list: the kept forms
// are looked up on a thread a list.
void normalize_entry_lists(std::vector<std::vector<Entry>>& lists, std::size_t count);

}  // namespace corvane::pipeline_detail

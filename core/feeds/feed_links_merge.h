#pragma once

#include "core/feeds/feed_files.h"

#include <vector>

namespace vm {

// The links of two copies of the links file (this computer's and the backup drive's) as one
// list: every event either side knows keeps its link, so that an event imported on one
// computer is updated, not added again, by a refresh on the other. A link both sides hold
// for the same project takes the gone mark when either has it (the notes carry the mark
// already); for different projects this computer's is kept. In the order of the feed,
// UID and RECURRENCE-ID.
std::vector<FeedLink> MergeFeedLinks(const std::vector<FeedLink>& local,
                                     const std::vector<FeedLink>& backup);

} // namespace vm

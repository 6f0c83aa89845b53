#pragma once

#include <string>

namespace vm {

// What fetching a feed is asked for, and what it brought: plain values, so that the
// refresh can be driven without a network in between.
struct FeedFetchRequest {
    std::string Address; // as the student gave it: webcal://, https:// or http://
    // From the last answer: asked back, so that an unchanged feed costs one small answer.
    std::string ETag;
    std::string LastModified;
};

enum class FeedFetchOutcome { Fetched, Unchanged, Failed };

struct FeedFetchResult {
    FeedFetchOutcome Outcome = FeedFetchOutcome::Failed;
    std::string Body;         // when Fetched
    std::string ETag;         // of the answer; empty when the server gives none
    std::string LastModified; // alike
    std::string Reason;       // when Failed: "the server answered 404 Not Found"
};

} // namespace vm

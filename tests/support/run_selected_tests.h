#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vm::test {

// Runs the tests that the filter and the shard select, as RUN_ALL_TESTS does, but fails
// where the filter selects none: a mistyped --gtest_filter, or a GTEST_FILTER left in the
// environment, would otherwise pass without testing anything. A shard other than the first
// may hold no test (a program with fewer tests than shards); GoogleTest deals the selected
// tests out in turn, the first to the first shard, so the check there covers the program.
inline int RunSelectedTests() {
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    // No start time: the run was not meant to test (--help, --gtest_list_tests).
    const bool tested = tests.start_timestamp() != 0;
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    const bool firstShard = shard == nullptr || std::strcmp(shard, "0") == 0;
    if (status == 0 && tested && firstShard && tests.test_to_run_count() == 0) {
        std::fprintf(stderr, "No test matches the filter '%s'.\n", GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return status;
}

} // namespace vm::test

#include "tests/support/result_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace vm::test {
namespace {

// While a test runs, the process's standard output and error (gtest's messages about the
// test's failures among them) go to <folder>/<test name>.out, its last line then its
// outcome. A '/' of a parameterised test's name becomes '%'. At the end, <folder>/summary
// holds "passed" or "failed", so that the batch's runner can tell a process that ended
// during a test from one that reported failed tests. The names and the outcome line are read
// by tests/support/run_batch.sh and cmake/BatchedTestsAdd.cmake.
class ResultFiles : public ::testing::EmptyTestEventListener {
public:
    explicit ResultFiles(std::string folder) : m_folder(std::move(folder)) {}

    void OnTestStart(const ::testing::TestInfo& test) override {
        FlushAll();
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        std::ranges::replace(name, '/', '%');
        const int file = ::open((m_folder + "/" + name + ".out").c_str(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0) {
            std::perror("cannot write the test's result file");
            std::abort();
        }
        m_output = ::dup(STDOUT_FILENO);
        m_error = ::dup(STDERR_FILENO);
        ::dup2(file, STDOUT_FILENO);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        const auto* result = test.result();
        const char* outcome = result->Skipped()  ? "skipped"
                              : result->Passed() ? "passed"
                                                 : "failed";
        FlushAll();
        std::printf("\nvellumark-test-result: %s (%lld ms)\n", outcome,
                    static_cast<long long>(result->elapsed_time()));
        FlushAll();
        ::dup2(m_output, STDOUT_FILENO);
        ::dup2(m_error, STDERR_FILENO);
        ::close(m_output);
        ::close(m_error);
    }

    void OnTestProgramEnd(const ::testing::UnitTest& tests) override {
        if (std::FILE* summary = std::fopen((m_folder + "/summary").c_str(), "w")) {
            std::fputs(tests.Passed() ? "passed\n" : "failed\n", summary);
            std::fclose(summary);
        }
    }

private:
    static void FlushAll() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }

    std::string m_folder;
    int m_output = -1;
    int m_error = -1;
};

} // namespace

void WriteResultFilesIfAsked() {
    const char* folder = std::getenv(ResultFolderVariable);
    if (folder == nullptr || *folder == '\0')
        return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResultFiles(folder));
}

} // namespace vm::test

# GoogleTest programs whose tests run in batches: each batch of a program's tests runs in
# one process, a CTest test of its own (<prefix>batch-<k>), and each test keeps its own CTest
# entry (<prefix><suite>.<test>), which shows that test's output and passes, fails or is
# skipped as the test did. A process per test spent most of the suite's time starting Qt
# and, under the sanitizers, the sanitizers' run-time; a batch starts them once.
# The tests are dealt out to the batches in turn, so that the slow tests of one suite,
# which stand side by side, go to different batches that run at once.
#
# The programs are asked for their tests when CTest starts (and again only after they have
# been built anew), not during the build.

# vm_add_batched_tests(<target> PREFIX <prefix> [BATCH_SIZE <tests>]
#                      [ENVIRONMENT <variable=value>...])
function(vm_add_batched_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PREFIX;BATCH_SIZE" "ENVIRONMENT")
    if(NOT ARG_BATCH_SIZE)
        set(ARG_BATCH_SIZE 16)
    endif()
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(include_file "${base}_batched_tests.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(vm_program [==[$<TARGET_FILE:${target}>]==])
set(vm_prefix [==[${ARG_PREFIX}]==])
set(vm_batch_size ${ARG_BATCH_SIZE})
set(vm_environment [==[${ARG_ENVIRONMENT}]==])
set(vm_test_list [==[${base}_tests.txt]==])
set(vm_results [==[${base}_results]==])
set(vm_working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(vm_batch_runner [==[${PROJECT_SOURCE_DIR}/tests/support/run_batch.sh]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/BatchedTestsAdd.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# Run by CTest as it reads the tests (see BatchedTests.cmake): lists the program's tests,
# unless the list is newer than the program, and adds the batches and the tests' entries.

# A function, so that nothing of one program's batches stays for the next program's.
function(_vm_add_batched_tests)
    if(NOT EXISTS "${vm_program}")
        add_test("${vm_prefix}NOT_BUILT" "${vm_program}")
        return()
    endif()

    if(NOT EXISTS "${vm_test_list}" OR "${vm_program}" IS_NEWER_THAN "${vm_test_list}")
        execute_process(COMMAND "${vm_program}" --gtest_list_tests --gtest_also_run_disabled_tests
            WORKING_DIRECTORY "${vm_working_directory}"
            OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${vm_program} could not list its tests (${status}):\n"
                "${listing}${errors}")
        endif()
        # "Suite." lines, each followed by its "  Test" lines; a parameterised suite or test
        # carries a "  # ..." comment after its name.
        set(names "")
        string(REPLACE "\n" ";" lines "${listing}")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE " +#.*" "" line "${line}")
            if(line MATCHES "^  ([^ ]+)$")
                list(APPEND names "${suite}${CMAKE_MATCH_1}")
            elseif(line MATCHES "^([^ ]+\\.)$")
                set(suite "${CMAKE_MATCH_1}")
            endif()
        endforeach()
        file(WRITE "${vm_test_list}" "${names}")
    endif()
    file(READ "${vm_test_list}" names)

    list(LENGTH names count)
    math(EXPR batches "(${count} + ${vm_batch_size} - 1) / ${vm_batch_size}")
    if(batches EQUAL 0)
        return()
    endif()
    set(index 0)
    foreach(name IN LISTS names)
        math(EXPR batch "${index} % ${batches} + 1")
        math(EXPR index "${index} + 1")
        if(DEFINED filter_${batch})
            string(APPEND filter_${batch} ":${name}")
            math(EXPR count_${batch} "${count_${batch}} + 1")
        else()
            set(filter_${batch} "${name}")
            set(count_${batch} 1)
        endif()
        # The file that result_files.cpp writes for the test.
        string(REPLACE "/" "%" file "${name}")
        add_test("${vm_prefix}${name}" cat "${vm_results}/batch-${batch}/${file}.out")
        set_tests_properties("${vm_prefix}${name}" PROPERTIES
            FIXTURES_REQUIRED "${vm_prefix}batch-${batch}"
            PASS_REGULAR_EXPRESSION "vellumark-test-result: passed"
            SKIP_REGULAR_EXPRESSION "vellumark-test-result: skipped")
    endforeach()

    foreach(batch RANGE 1 ${batches})
        set(test "${vm_prefix}batch-${batch}")
        add_test("${test}" sh "${vm_batch_runner}" "${vm_results}/batch-${batch}" ${count_${batch}}
            "${vm_program}" "--gtest_filter=${filter_${batch}}" --gtest_also_run_disabled_tests)
        set_tests_properties("${test}" PROPERTIES FIXTURES_SETUP "${test}"
            WORKING_DIRECTORY "${vm_working_directory}" ENVIRONMENT "${vm_environment}"
            COST ${count_${batch}})
    endforeach()
endfunction()
_vm_add_batched_tests()

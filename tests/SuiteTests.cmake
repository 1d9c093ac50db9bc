# Read by ctest (through the TEST_INCLUDE_FILES of tests/CMakeLists.txt): registers one test program's tests as
# ctest cases. Each test suite is one case run by the program's own runner with a filter, so a process is started
# per suite, not per test: starting a sanitized test program costs more than most tests. A suite of more than
# SHARD_SIZE tests is split into shards of consecutive tests, so `ctest -j` still spreads a large suite over the
# cores. A test whose full name matches OWN_PROCESS runs alone in a process of its own.
#
# Set by the caller: PROGRAM, NAME (the case name prefix), LISTING (the cached test list), OWN_PROCESS (a regular
# expression, may be empty), SHARD_SIZE, WEIGHT (the cost of one test, for the order of a parallel run),
# TIMEOUT (seconds for a case of one test; each further test adds a minute), WORKING_DIRECTORY, ENVIRONMENT.

if(NOT EXISTS "${PROGRAM}")
    add_test("${NAME}:NOT_BUILT" "${PROGRAM}")
    return()
endif()
if(NOT EXISTS "${LISTING}" OR "${PROGRAM}" IS_NEWER_THAN "${LISTING}")
    execute_process(COMMAND "${PROGRAM}" --gtest_list_tests WORKING_DIRECTORY "${WORKING_DIRECTORY}" TIMEOUT 60
                    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}")
    endif()
    file(WRITE "${LISTING}" "${listing}")
endif()
file(READ "${LISTING}" listing)

# Parameter comments may hold any character; the names themselves are identifiers, slashes and digits.
string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
unset(suite)
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set("tests_${suite}" "")
    elseif(line MATCHES "^  ([^ ]+)$" AND DEFINED suite)
        list(APPEND "tests_${suite}" "${CMAKE_MATCH_1}")
    endif()
endforeach()

function(veltrane_case name count)
    add_test("${name}" "${PROGRAM}" ${ARGN})
    math(EXPR cost "${count} * ${WEIGHT}")
    math(EXPR timeout "${TIMEOUT} + 60 * (${count} - 1)")
    set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${WORKING_DIRECTORY}" ENVIRONMENT "${ENVIRONMENT}"
                                              COST ${cost} TIMEOUT ${timeout})
endfunction()

foreach(suite IN LISTS suites)
    set(shared "")
    foreach(test IN LISTS "tests_${suite}")
        if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
            continue()
        elseif(NOT OWN_PROCESS STREQUAL "" AND "${suite}.${test}" MATCHES "${OWN_PROCESS}")
            veltrane_case("${NAME}:${suite}.${test}" 1 "--gtest_filter=${suite}.${test}")
        else()
            list(APPEND shared "${test}")
        endif()
    endforeach()
    list(LENGTH shared count)
    if(count EQUAL 0)
        continue()
    endif()
    math(EXPR shards "(${count} + ${SHARD_SIZE} - 1) / ${SHARD_SIZE}")
    if(shards EQUAL 1)
        list(LENGTH "tests_${suite}" all)
        if(count EQUAL all)
            veltrane_case("${NAME}:${suite}" ${count} "--gtest_filter=${suite}.*")
            continue()
        endif()
    endif()
    # Shards of nearly equal size, each naming its tests.
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
        math(EXPR first "${count} * ${shard} / ${shards}")
        math(EXPR end "${count} * (${shard} + 1) / ${shards}")
        set(filter "")
        set(size 0)
        math(EXPR end "${end} - 1")
        foreach(index RANGE ${first} ${end})
            list(GET shared ${index} test)
            string(APPEND filter ":${suite}.${test}")
            math(EXPR size "${size} + 1")
        endforeach()
        string(SUBSTRING "${filter}" 1 -1 filter)
        math(EXPR number "${shard} + 1")
        if(shards EQUAL 1)
            veltrane_case("${NAME}:${suite}" ${size} "--gtest_filter=${filter}")
        else()
            veltrane_case("${NAME}:${suite}:${number}/${shards}" ${size} "--gtest_filter=${filter}")
        endif()
    endforeach()
endforeach()

# CTest entries for the test binary: one per test, one per table of cases.
#
# Run after each link of the binary (SL_TEST_BINARY), it writes the entries to
# SL_TEST_CASES for CTest to read; they run in SL_TEST_DIR. A parameterised
# test runs all its cases in one process, as one entry named without the case:
# a process costs far more than a case, so a table of cases costs what the loop
# it replaced did. Each case still runs and reports on its own in that process.
execute_process(
    COMMAND "${SL_TEST_BINARY}" --gtest_list_tests
    WORKING_DIRECTORY "${SL_TEST_DIR}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the tests of ${SL_TEST_BINARY}: ${status}\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(last "")
set(entries "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "gtest_main")
        continue()
    endif()
    if(NOT line MATCHES "^  ")
        string(REGEX REPLACE "\\.$" "" suite "${line}")
        continue()
    endif()
    string(STRIP "${line}" test)
    if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
        continue()
    endif()
    if(suite MATCHES "/" AND test MATCHES "/")
        string(REGEX REPLACE "/.*$" "" base "${test}")
        set(name "${suite}.${base}")
        set(filter "${suite}.${base}/*")
    else()
        set(name "${suite}.${test}")
        set(filter "${suite}.${test}")
    endif()
    # The cases of one test are listed one after another.
    if(name STREQUAL last)
        continue()
    endif()
    set(last "${name}")
    string(APPEND entries
        "add_test([==[${name}]==] [==[${SL_TEST_BINARY}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${SL_TEST_DIR}]==]"
        " ENVIRONMENT [==[SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy]==])\n")
    # A single test that skips shows as skipped; a table reports by its exit
    # status, so one skipped case never hides a failed one.
    if(filter STREQUAL name)
        string(APPEND entries "set_tests_properties([==[${name}]==] PROPERTIES"
            " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
endforeach()
file(WRITE "${SL_TEST_CASES}" "${entries}")

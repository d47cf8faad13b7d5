# Run by ctest before testing (see vexlo_test_suite): registers one test per
# GoogleTest suite of an executable. A process per suite, rather than per
# case, keeps the sanitizer start-up cost from dominating the run while still
# letting ctest spread the suites over the cores.
#
# Expects: VEXLO_GTEST_EXE, VEXLO_GTEST_PREFIX, VEXLO_GTEST_TIMEOUT; optional
# VEXLO_GTEST_ENVIRONMENT (a list of VAR=value for every suite).
#
# Every suite runs Mesa without its helper threads: LeakSanitizer's check at
# exit stops every thread, and Mesa's threads still winding down then (the
# shader disk cache's writer, most likely) crashed that check now and again.
# Without the disk cache a test also writes nothing under the user's cache
# folder; without the rasterizer's workers (LP_NUM_THREADS=0) parallel
# suites no longer start a thread per core each for their small views.

if(NOT EXISTS "${VEXLO_GTEST_EXE}")
  add_test("${VEXLO_GTEST_PREFIX}.NOT_BUILT" "${VEXLO_GTEST_EXE}")
  return()
endif()

execute_process(COMMAND "${VEXLO_GTEST_EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed
                ERROR_VARIABLE listing_errors)
if(NOT listed EQUAL 0)
  # Listing failed (a crash at static initialisation, say): a test that runs
  # the whole executable shows the failure instead of hiding the suites.
  add_test("${VEXLO_GTEST_PREFIX}.LISTING_FAILED" "${VEXLO_GTEST_EXE}")
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with '.', maybe followed by a
  # "# TypeParam = ..." comment; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(test_name "${VEXLO_GTEST_PREFIX}.${suite}")
    add_test("${test_name}" "${VEXLO_GTEST_EXE}" "--gtest_filter=${suite}.*")
    set_tests_properties("${test_name}" PROPERTIES TIMEOUT ${VEXLO_GTEST_TIMEOUT})
    set_tests_properties("${test_name}" PROPERTIES ENVIRONMENT
                         "LP_NUM_THREADS=0;MESA_SHADER_CACHE_DISABLE=true;${VEXLO_GTEST_ENVIRONMENT}")
  endif()
endforeach()

# Run by ctest before testing (see vexlo_test_suite): registers one test per
# GoogleTest suite of an executable. A process per suite, rather than per
# case, keeps the sanitizer start-up cost from dominating the run while still
# letting ctest spread the suites over the cores.
#
# Expects: VEXLO_GTEST_EXE, VEXLO_GTEST_PREFIX, VEXLO_GTEST_TIMEOUT; optional
# VEXLO_GTEST_ENVIRONMENT (a list of VAR=value for every suite).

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
    if(VEXLO_GTEST_ENVIRONMENT)
      set_tests_properties("${test_name}" PROPERTIES ENVIRONMENT "${VEXLO_GTEST_ENVIRONMENT}")
    endif()
  endif()
endforeach()

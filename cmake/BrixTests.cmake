# Every test has a label, for `ctest -L`, and a timeout of its own, so that a test that
# hangs fails alone, soon, instead of holding the run for CTest's default of 25 minutes.
# docs/TESTING.md lists the labels.
# The test brix_test_properties fails where a test lacks either.

# The GoogleTest cases of `target` as tests, with the label and timeout each; PROPERTIES
# gives more.
function(brix_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;TIMEOUT" "PROPERTIES")
  if(NOT arg_LABEL OR NOT arg_TIMEOUT)
    message(FATAL_ERROR "brix_gtest(${target}): LABEL and TIMEOUT are required")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT} ${arg_PROPERTIES})
endfunction()

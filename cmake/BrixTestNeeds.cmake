# What the tests need of the machine beyond what the build itself finds, declared beside
# them: the commands they run and the files (libraries, terminfo entries) they load.
# The test test_packages holds each against the packages of the build and test sets
# (scripts/packages/), so that a test which comes to need a package those sets lack fails
# there, with the package's name, on any machine where the package is installed.
#
#   brix_test_needs(<tests> [COMMANDS command...] [FILES path...])
#
# Call brix_add_test_packages_check() once every test is defined.

function(brix_test_needs tests)
  cmake_parse_arguments(PARSE_ARGV 1 need "" "" "COMMANDS;FILES")
  foreach(kind COMMANDS FILES)
    foreach(needed IN LISTS need_${kind})
      set_property(GLOBAL APPEND_STRING PROPERTY BRIX_TEST_NEEDS "${tests} ${kind} ${needed}\n")
    endforeach()
  endforeach()
endfunction()

function(brix_add_test_packages_check)
  get_property(needs GLOBAL PROPERTY BRIX_TEST_NEEDS)
  set(list ${CMAKE_BINARY_DIR}/test_needs.txt)
  file(WRITE ${list} "${needs}")
  add_test(NAME test_packages COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-test-packages.sh ${list})
  set_tests_properties(test_packages PROPERTIES LABELS package TIMEOUT 60)
endfunction()

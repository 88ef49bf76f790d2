# Configures the layer check's fixture project with CASE and builds its check, expecting
# what that case must give: the right includes pass, each wrong one fails the build with
# exactly its own line, and a cycle of links or a link beyond a limit fails the configure.
#   cmake -DCASE=<case> -DFIXTURE=<folder> -DBUILD=<folder> -DBRIX_CMAKE_DIR=<folder>
#         -DGENERATOR=<generator> -P run_fixture.cmake
cmake_minimum_required(VERSION 3.25)

set(expected_lines_wrong_includes
  [[src/base/upward.cpp: "../middle/middle.h" is a header of middle, which base does not link]]
  [[src/middle/inline_side.h: "side/side.h" is a header of side, which middle does not pass on to its users (a PUBLIC link)]]
  [[src/top/private_of_a_link.cpp: "side/side.h" is a header of side, which top does not link]]
  [[src/top/unlisted_header.cpp: "base/unlisted.h" is in no library's header set]]
)

file(REMOVE_RECURSE ${BUILD})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${BUILD} -G ${GENERATOR} -DCASE=${CASE}
          -DBRIX_CMAKE_DIR=${BRIX_CMAKE_DIR}
  RESULT_VARIABLE configure_result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(refusal_link_cycle "base reaches itself through its links")
set(refusal_unlisted_link "middle reaches extra through its links, but may link only: base side")
if(DEFINED refusal_${CASE})
  if(configure_result EQUAL 0 OR NOT output MATCHES "${refusal_${CASE}}")
    message(FATAL_ERROR "The configure did not refuse with \"${refusal_${CASE}}\":\n${output}")
  endif()
  return()
endif()
if(NOT configure_result EQUAL 0)
  message(FATAL_ERROR "The fixture did not configure:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target brix_layers
                RESULT_VARIABLE build_result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCHALL "src/[^\n]*: \"[^\n]*" reported "${output}")
list(SORT reported)
set(expected ${expected_lines_${CASE}})
if(NOT "${reported}" STREQUAL "${expected}")
  string(REPLACE ";" "\n" reported "${reported}")
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "Expected these lines:\n${expected}\nThe check reported:\n${reported}\n"
                      "All of its output:\n${output}")
endif()
if(expected AND build_result EQUAL 0)
  message(FATAL_ERROR "The wrong includes were reported, but the build did not fail")
endif()
if(NOT expected AND NOT build_result EQUAL 0)
  message(FATAL_ERROR "The build failed:\n${output}")
endif()

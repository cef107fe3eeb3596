# Conventions shared by every library of the tree.
#
# tavik_library(NAME LINKS ...)
#   Every .cpp/.h below the calling folder becomes part of the static library NAME,
#   except what lies in tests/, ui/ or fuzz/ (ui/ folders are libraries of their own).
#   Each tests/test_*.cpp becomes its own GoogleTest executable linked to NAME.
#   Sources are included as "folder/file.h" from the top of the tree.
function(tavik_library NAME)
  cmake_parse_arguments(ARG "" "" "LINKS;TEST_LINKS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/(tests|ui|fuzz)/")
  if(_srcs)
    add_library(${NAME} STATIC ${_srcs})
  else()
    add_library(${NAME} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${NAME} PUBLIC ${ARG_LINKS})
  target_compile_definitions(${NAME} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
  tavik_tests(${NAME} ${ARG_TEST_LINKS})
endfunction()

# tavik_tests(LIB [extra links...]): one executable per tests/test_*.cpp.
function(tavik_tests LIB)
  if(NOT TAVIK_TESTS)
    return()
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_*.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support_*.cpp
                                       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  foreach(_t ${_tests})
    get_filename_component(_base ${_t} NAME_WE)
    set(_exe ${LIB}_${_base})
    add_executable(${_exe} ${_t} ${_support})
    set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVIK_TEST_BIN_DIR})
    target_link_libraries(${_exe} PRIVATE ${LIB} ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Qt6::Test)
    target_compile_definitions(${_exe} PRIVATE
      TAVIK_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
      TAVIK_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
      TAVIK_SHARE_DIR="${TAVIK_SHARE_DIR}"
      TAVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${_exe}
      TEST_PREFIX "${LIB}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()

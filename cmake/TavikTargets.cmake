# Conventions shared by every library of the tree.
#
# tavik_library(NAME LINKS ... [TEST_LINKS ...] [OWN_PROCESS test_a test_b ...])
#   Every .cpp/.h below the calling folder becomes part of the static library NAME,
#   except what lies in tests/, ui/ or fuzz/ (ui/ folders are libraries of their own) and in a
#   subfolder with a CMakeLists.txt of its own (table/core; session/testing, the test doubles).
#   All tests/test_*.cpp of the folder become one GoogleTest executable, NAME_tests, linked to NAME;
#   a test named in OWN_PROCESS gets an executable of its own (say why beside the call).
#   Sources are included as "folder/file.h" from the top of the tree.
#   The library and its tests compile with precompiled headers (TAVIK_PCH, on by default); a
#   source still includes what it uses: a build with -DTAVIK_PCH=OFF shows what it forgot.

option(TAVIK_PCH "Compile libraries and tests with precompiled headers" ON)

# Qt headers most sources of a library include; a library that links QtWidgets gets those too.
set(TAVIK_PCH_CORE
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QPointer>
  <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QVariant>
  <functional> <memory> <optional> <string> <vector>)
set(TAVIK_PCH_WIDGETS
  <QApplication> <QWidget> <QPainter> <QLabel> <QPushButton> <QLineEdit> <QLayout> <QDialog> <QEvent>)

function(tavik_library NAME)
  cmake_parse_arguments(ARG "" "" "LINKS;TEST_LINKS;OWN_PROCESS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/(tests|ui|fuzz)/")
  # A subfolder with a CMakeLists.txt of its own (such as table/core) is a library of its own.
  file(GLOB_RECURSE _own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(_list IN LISTS _own)
    get_filename_component(_dir ${_list} DIRECTORY)
    list(FILTER _srcs EXCLUDE REGEX "^${_dir}/")
  endforeach()
  set(_cpps ${_srcs})
  list(FILTER _cpps INCLUDE REGEX "\\.cpp$")
  if(_srcs)
    add_library(${NAME} STATIC ${_srcs})
  else()
    add_library(${NAME} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${NAME} PUBLIC ${ARG_LINKS})
  target_compile_definitions(${NAME} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
  tavik_moc_on_new_files(${NAME} ${_srcs})
  # A header set of its own pays off only over a few sources.
  list(LENGTH _cpps _count)
  if(TAVIK_PCH AND _count GREATER 3)
    set(_pch ${TAVIK_PCH_CORE})
    if("Qt6::Widgets" IN_LIST ARG_LINKS)
      list(APPEND _pch ${TAVIK_PCH_WIDGETS})
    endif()
    target_precompile_headers(${NAME} PRIVATE ${_pch})
  endif()
  tavik_tests(${NAME} ${ARG_TEST_LINKS} OWN_PROCESS ${ARG_OWN_PROCESS})
endfunction()

# tavik_moc_on_new_files(TARGET SOURCES...): moc's step knows only the files it scanned last time,
# so a header that a glob adds (with no change to CMakeLists.txt) would never be run through moc
# in an existing build folder. When the list of sources changes, the step's stamp is removed and
# moc runs again.
function(tavik_moc_on_new_files TARGET)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${TARGET}_sources.txt)
  string(REPLACE ";" "\n" _now "${ARGN}")
  set(_before "")
  if(EXISTS ${_list})
    file(READ ${_list} _before)
  endif()
  if(NOT _now STREQUAL _before)
    file(WRITE ${_list} "${_now}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_autogen/timestamp)
  endif()
endfunction()

# What every test executable links and the headers they share precompiled. All test executables
# reuse one precompiled header, so they must agree on every macro it reads: each links the same
# Qt modules here (QtTest's header looks at QT_WIDGETS_LIB, QT_GUI_LIB and QT_NETWORK_LIB).
function(tavik_test_base)
  if(TARGET tavik_test_base)
    return()
  endif()
  add_library(tavik_test_base INTERFACE)
  target_link_libraries(tavik_test_base INTERFACE
    GTest::gtest GTest::gmock GTest::gtest_main Qt6::Test Qt6::Sql Qt6::Network Qt6::Widgets)
  target_compile_definitions(tavik_test_base INTERFACE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
  # The build's folders reach the tests through one generated source, not through their compile
  # lines: a test's object is then the same in every checkout, and the compiler cache serves them
  # all (tests/support/TestPaths.h, in every test source through the tests' precompiled header or,
  # without one, -include).
  configure_file(${CMAKE_SOURCE_DIR}/cmake/TestPaths.cpp.in ${CMAKE_BINARY_DIR}/generated/TestPaths.cpp @ONLY)
  add_library(tavik_test_paths STATIC ${CMAKE_BINARY_DIR}/generated/TestPaths.cpp)
  target_include_directories(tavik_test_paths PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tavik_test_paths PUBLIC Qt6::Core)
  target_link_libraries(tavik_test_base INTERFACE tavik_test_paths)
  if(NOT TAVIK_PCH)
    target_compile_options(tavik_test_base INTERFACE -include tests/support/TestPaths.h)
  endif()
  # Test code needs no -O2 and full debug information: this halves its compile time, and the
  # libraries under test keep the build type's options.
  target_compile_options(tavik_test_base INTERFACE "$<$<CONFIG:RelWithDebInfo,Release>:-O1;-g1>")
  target_include_directories(tavik_test_base INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(TAVIK_PCH)
    add_library(tavik_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    target_link_libraries(tavik_test_pch PRIVATE tavik_test_base)
    target_precompile_headers(tavik_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <QTest> <QSignalSpy>
      ${TAVIK_PCH_CORE}
      <QCoreApplication> <QElapsedTimer> <QDeadlineTimer> <QTemporaryDir> <QTextStream>
      <QSqlDatabase> <QSqlQuery> <QTcpServer> <QTcpSocket>
      "${CMAKE_SOURCE_DIR}/platform/DataFolder.h" "${CMAKE_SOURCE_DIR}/platform/Prompts.h"
      "${CMAKE_SOURCE_DIR}/platform/SettingsStore.h" "${CMAKE_SOURCE_DIR}/platform/Cp1252.h"
      "${CMAKE_SOURCE_DIR}/tests/support/TestPaths.h")
  endif()
endfunction()

# tavik_test_executable(EXE LIB DIR SOURCES... [LINKS ...]): one GoogleTest executable whose tests
# CTest lists as LIB.Suite.Name; discovery runs when CTest starts, not at build time.
function(tavik_test_executable EXE LIB)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  tavik_test_base()
  add_executable(${EXE} ${ARG_SOURCES})
  tavik_moc_on_new_files(${EXE} ${ARG_SOURCES})
  set_target_properties(${EXE} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVIK_TEST_BIN_DIR})
  target_link_libraries(${EXE} PRIVATE ${LIB} ${ARG_LINKS} tavik_test_base)
  # The folder's fixtures, named in a generated source of the executable's own (a compile definition
  # would make the tests' shared precompiled header unusable).
  set(_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${EXE}_fixtures.cpp CONTENT
    "// Generated by CMake: the fixtures folder of ${EXE}.\nnamespace tavik::testing {\nconst char* fixturesDirPath() { return \"@_fixtures@\"; }\n}\n" @ONLY)
  target_sources(${EXE} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${EXE}_fixtures.cpp)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${EXE}_fixtures.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  if(TAVIK_PCH)
    target_precompile_headers(${EXE} REUSE_FROM tavik_test_pch)
  endif()
  gtest_discover_tests(${EXE}
    TEST_PREFIX "${LIB}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# tavik_tests(LIB [extra links...] [OWN_PROCESS test_a ...]): LIB_tests from the folder's
# tests/test_*.cpp and tests/support_*.cpp, and one executable per OWN_PROCESS test.
function(tavik_tests LIB)
  if(NOT TAVIK_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "OWN_PROCESS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_*.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support_*.cpp
                                       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  foreach(_own ${ARG_OWN_PROCESS})
    set(_file ${CMAKE_CURRENT_SOURCE_DIR}/tests/${_own}.cpp)
    if(NOT EXISTS ${_file})
      message(FATAL_ERROR "${LIB}: OWN_PROCESS names ${_own}, but tests/${_own}.cpp does not exist")
    endif()
    list(REMOVE_ITEM _tests ${_file})
    tavik_test_executable(${LIB}_${_own} ${LIB} SOURCES ${_file} ${_support} LINKS ${ARG_UNPARSED_ARGUMENTS})
  endforeach()
  if(_tests)
    tavik_test_executable(${LIB}_tests ${LIB} SOURCES ${_tests} ${_support} LINKS ${ARG_UNPARSED_ARGUMENTS})
  endif()
endfunction()

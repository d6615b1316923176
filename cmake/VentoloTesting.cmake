# ventolo_test(<executable>
#   SOURCES <files>
#   LINKS <libraries>       testsupport_qtmain for widget tests (one QApplication),
#                           otherwise GTest::gtest_main is added
#   [FILTER <gtest filter>] only these tests of the executable (several calls
#                           may split one executable into groups)
#   [GROUP <name>]          names such a group, so its settings stay apart
#   [LABELS <labels>]       sim: runs the simulated bus; slow: takes seconds
#   [TIMEOUT <seconds>]     per test, where the suite's default is too short
#   [ENVIRONMENT <a=b;...>]
#   [WITHOUT_QT])            the code under test has no Qt (the device library)
# Every test of the suite is registered through it, so that the offscreen
# platform, the discovery time-out, the labels and the scheduling hints are
# set in one place. The executable is made by the first call for it.
function(ventolo_test name)
  cmake_parse_arguments(A "WITHOUT_QT" "FILTER;GROUP;TIMEOUT" "SOURCES;LINKS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT TARGET ${name})
    add_executable(${name} ${A_SOURCES})
    set(links ${A_LINKS})
    if(NOT testsupport_qtmain IN_LIST links AND NOT GTest::gtest_main IN_LIST links)
      list(APPEND links GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE ${links})
    # No test declares Q_OBJECT classes of its own.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    ventolo_test_speedups(${name} ${A_WITHOUT_QT})
  endif()

  set(list_name ${name}_tests)
  if(A_GROUP)
    set(list_name ${name}_${A_GROUP}_tests)
  endif()
  set(filter_args "")
  if(A_FILTER)
    set(filter_args TEST_FILTER "${A_FILTER}")
  endif()
  gtest_discover_tests(${name} ${filter_args} TEST_LIST ${list_name} DISCOVERY_TIMEOUT 60)

  # The discovered tests are known only when ctest reads the directory, so
  # their properties go through a script that runs then (several labels
  # cannot pass through gtest_discover_tests' own PROPERTIES either).
  set(environment "QT_QPA_PLATFORM=offscreen" ${A_ENVIRONMENT})
  set(properties "ENVIRONMENT \"${environment}\"")
  if(A_LABELS)
    string(APPEND properties " LABELS \"${A_LABELS}\"")
  endif()
  if(A_TIMEOUT)
    string(APPEND properties " TIMEOUT ${A_TIMEOUT}")
  endif()
  # Long tests start first, so that a parallel run does not end on one of them.
  if("slow" IN_LIST A_LABELS)
    string(APPEND properties " COST 100")
  elseif("sim" IN_LIST A_LABELS)
    string(APPEND properties " COST 10")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${list_name}_properties.cmake)
  file(WRITE ${script}
    "if(${list_name})\n  set_tests_properties(\${${list_name}} PROPERTIES ${properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# The test sources are most of what the build compiles, and most of their
# time went into parsing the same headers and optimising code that only
# drives the code under test (which keeps its own optimisation).
set(VENTOLO_TEST_QT Qt6::Widgets Qt6::Network Qt6::PrintSupport Qt6::DBus GTest::gtest)
function(ventolo_test_speedups name without_qt)
  target_compile_options(${name} PRIVATE -O0)
  if(NOT without_qt)
    # The same Qt modules everywhere, so that one precompiled header fits
    # every test: its macros and options must match the test's exactly.
    target_link_libraries(${name} PRIVATE ${VENTOLO_TEST_QT})
    target_precompile_headers(${name} REUSE_FROM testsupport_pch)
  endif()
endfunction()

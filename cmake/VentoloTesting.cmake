# ventolo_label_tests(<test-list> <label>...)
# Gives every test of a gtest_discover_tests(... TEST_LIST <test-list>) call
# the labels. Several labels cannot go through the discovery's PROPERTIES
# (its script splits the list into separate properties), so they are set by
# a script that runs once the discovered tests are known.
function(ventolo_label_tests test_list)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${test_list}_labels.cmake)
  file(WRITE ${script}
    "if(${test_list})\n  set_tests_properties(\${${test_list}} PROPERTIES LABELS \"${ARGN}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

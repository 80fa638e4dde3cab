# dunra_use_display(<test> <WIDTHxHEIGHTxDEPTH>)
# Gives a test that shows windows a virtual X display of its own, started
# with every other test's before the first of them runs and stopped after
# the last (tests/virtual_displays.sh, the fixture virtual_displays that
# dunra_add_display_fixture() adds once every such test is known).
function(dunra_use_display test size)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
               DUNRA_DISPLAY_FILE=${PROJECT_BINARY_DIR}/displays/${test}.display)
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED virtual_displays)
  set_property(GLOBAL APPEND PROPERTY DUNRA_DISPLAYS ${test}=${size})
endfunction()

function(dunra_add_display_fixture)
  get_property(displays GLOBAL PROPERTY DUNRA_DISPLAYS)
  if(NOT displays)
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/tests/virtual_displays.sh)
  add_test(NAME virtual_displays_start
           COMMAND bash ${script} ${PROJECT_BINARY_DIR}/displays start ${displays})
  add_test(NAME virtual_displays_stop
           COMMAND bash ${script} ${PROJECT_BINARY_DIR}/displays stop)
  set_tests_properties(virtual_displays_start PROPERTIES FIXTURES_SETUP virtual_displays
                       TIMEOUT 120)
  set_tests_properties(virtual_displays_stop PROPERTIES FIXTURES_CLEANUP virtual_displays
                       TIMEOUT 60)
endfunction()

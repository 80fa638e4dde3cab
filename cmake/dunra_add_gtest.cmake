# dunra_add_gtest(<name> SOURCES <file>... [LIBS <library>...]
#                 [PROPERTIES <property> <value>...])
# A GoogleTest program whose tests ctest lists one by one. Under Wine a
# listing takes seconds on a busy machine, past the default five; every
# test gets a time bound and runs against the run's one wine server.
function(dunra_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(WIN32)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED wine_server ${ARG_PROPERTIES})
  elseif(ARG_PROPERTIES)
    gtest_discover_tests(${name} PROPERTIES ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${name})
  endif()
endfunction()

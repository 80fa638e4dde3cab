# The Windows build's platform tests and registry store, run under Wine.

add_library(dunra_platform_testing
  fake_file_system.cc
  temp_folder.cc
)
target_link_libraries(dunra_platform_testing PUBLIC dunra_platform)

add_library(dunra_registry
  registry_store.cc
  win32_registry_store.cc
)
target_link_libraries(dunra_registry PUBLIC dunra_platform shell32)

add_executable(win32_platform_test
  safe_write_test.cc
  win32_directory_lookup_test.cc
  win32_extension_code_page_test.cc
  win32_file_system_test.cc
  win32_registry_store_test.cc
)
target_link_libraries(win32_platform_test PRIVATE dunra_registry dunra_platform_testing
                      GTest::gtest_main)
gtest_discover_tests(win32_platform_test PROPERTIES TIMEOUT 120)

# The Windows build's platform tests and registry store, run under Wine.

# CommandLineToArgvW.
target_link_libraries(dunra_platform PUBLIC shell32)

add_library(dunra_platform_testing
  fake_file_system.cc
  fake_trash.cc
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
  win32_console_test.cc
  win32_directory_lookup_test.cc
  win32_extension_code_page_test.cc
  win32_file_system_test.cc
  win32_program_path_test.cc
)
target_link_libraries(win32_platform_test PRIVATE dunra_platform_testing GTest::gtest_main)
# Another program holding a file open, beside the test program.
add_executable(win32_file_holder win32_file_holder.cc)
target_link_options(win32_file_holder PRIVATE -municode)
add_dependencies(win32_platform_test win32_file_holder)
gtest_discover_tests(win32_platform_test PROPERTIES TIMEOUT 120)

# The registry tests write the same keys of the prefix's registry: one at
# a time.
add_executable(win32_registry_test win32_registry_store_test.cc)
target_link_libraries(win32_registry_test PRIVATE dunra_registry GTest::gtest_main)
gtest_discover_tests(win32_registry_test
                     PROPERTIES TIMEOUT 120 RESOURCE_LOCK dunra_wine_classes_root)

# dunra_add_code_page_test(<name> <target> <gtest filter> <locale>)
# Runs the filtered tests once more with Wine in the given locale, which
# sets the ANSI code page; a test that skips itself for another code page
# fails here.
function(dunra_add_code_page_test name target filter locale)
  add_test(NAME ${name} COMMAND ${target} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LANG=${locale};LC_ALL=${locale}"
    FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    FIXTURES_REQUIRED wine_server
    TIMEOUT 120)
endfunction()

dunra_add_code_page_test(win32_code_page_1252 win32_platform_test
                         "ExtensionCodePage.AsciiIsTheSameEverywhere:ExtensionCodePage.Windows1252"
                         en_US.UTF-8)
dunra_add_code_page_test(win32_code_page_932 win32_platform_test
                         "ExtensionCodePage.AsciiIsTheSameEverywhere:ExtensionCodePage.ShiftJis"
                         ja_JP.UTF-8)

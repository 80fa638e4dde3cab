# Fails when a tracked C++ source differs from what clang-format makes of
# it (the project's .clang-format). Run as
#   cmake -DROOT=<source folder> -DCLANG_FORMAT=<program> -P check_format.cmake
# Fix with: git ls-files '*.cc' '*.h' | xargs clang-format -i

cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found (scripts/install-deps.sh installs it)")
endif()
execute_process(COMMAND git -C ${ROOT} ls-files -- *.cc *.h
                OUTPUT_VARIABLE sources OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0 OR sources STREQUAL "")
  message(FATAL_ERROR "no tracked sources under ${ROOT} (needs a git checkout)")
endif()
string(REPLACE "\n" ";" sources "${sources}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE formatted)
if(NOT formatted EQUAL 0)
  message(FATAL_ERROR "sources above differ from clang-format's layout")
endif()

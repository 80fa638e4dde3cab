# Reads the #include lines of every source under ROOT and fails on any
# edge the layer map below does not allow. Run as
#   cmake -DROOT=<source folder> -P check_layers.cmake
#
# This file is the one statement of the layer map; docs/DEVELOPING.md and the
# build point here.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_layers.cmake")
endif()

# The layer map: the folders each folder's code may include.
set(layers codec reg_export platform commands app gui_qt gui_win32 cli fuzz bench icons)
set(allowed_codec codec)                       # pure, no I/O
set(allowed_reg_export reg_export)             # pure, no I/O
set(allowed_platform platform reg_export)
set(allowed_commands commands codec platform)
set(allowed_app app commands platform)
set(allowed_gui_qt gui_qt app platform icons)  # the adapters implement app/ and
set(allowed_gui_win32 gui_win32 app platform)  # platform/ interfaces
set(allowed_cli cli commands codec platform)
set(allowed_fuzz fuzz codec reg_export)
set(allowed_bench bench codec)
set(allowed_icons "")                          # the drawings
# Further rules, checked below:
#   - Qt headers only in gui_qt/; Win32 headers only in gui_win32/, in
#     platform/win32_* files and in tests named win32_*.
#   - Platform implementations (posix_*, win32_*, xdg_*)
#     only in platform/, the programs' main files and tests.
#   - Fakes and test helpers (platform/testing/, fake_*, *_test_util.*) only
#     in tests.
# What a test may reach beyond its own layer's list: the layers below the
# code it tests.
set(test_extra_app codec)
set(test_extra_gui_qt commands codec)
set(test_extra_gui_win32 commands codec)

set(main_files gui_qt/main.cc gui_win32/main.cc cli/dun_main.cc)

function(is_test_file path out)
  get_filename_component(name ${path} NAME)
  if(name MATCHES "_test(_util)?\\.(h|cc)$" OR name MATCHES "^(fake_|fault_injecting_)"
     OR path MATCHES "^(fuzz|bench|platform/testing)/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(is_implementation header out)
  get_filename_component(name ${header} NAME)
  if(header MATCHES "^platform/" AND
     name MATCHES "^(posix_|win32_|xdg_)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(is_test_helper header out)
  is_test_file(${header} helper)
  if(header MATCHES "^(fuzz|bench)/")
    set(helper FALSE)  # their own shared code, not test doubles
  endif()
  set(${out} ${helper} PARENT_SCOPE)
endfunction()

set(failures "")

foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${ROOT}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT}
       ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cc)
  foreach(source IN LISTS sources)
    is_test_file(${source} in_test)
    list(FIND main_files ${source} main_index)
    get_filename_component(name ${source} NAME)
    file(READ ${ROOT}/${source} text)
    # One list element a line: characters that CMake lists treat
    # specially are taken out first.
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(kind ${CMAKE_MATCH_1})
      set(header ${CMAKE_MATCH_2})
      set(where "${source}:${number}")
      set(edge "${source} -> ${header}")
      if(kind STREQUAL "<")
        if(header MATCHES "^Q[A-Za-z]*$|^Qt[A-Za-z]*/" AND NOT layer STREQUAL "gui_qt")
          list(APPEND failures "${where}: Qt header outside gui_qt/: ${edge}")
        endif()
        string(TOLOWER "${header}" lower)
        if(lower MATCHES "^(windows|winuser|winbase|windowsx|shellapi|shlobj|shlwapi|commctrl|commdlg|winreg|objbase|ole2|mmsystem)\\.h$"
           AND NOT layer STREQUAL "gui_win32"
           AND NOT (layer STREQUAL "platform" AND name MATCHES "^win32_")
           AND NOT (in_test AND name MATCHES "^win32_"))
          list(APPEND failures "${where}: Win32 header outside gui_win32/ and platform/win32_*: ${edge}")
        endif()
        continue()
      endif()
      if(NOT header MATCHES "/")
        continue()  # the moc output of a Qt test
      endif()
      string(REGEX REPLACE "/.*" "" target ${header})
      list(FIND layers ${target} target_index)
      if(target_index EQUAL -1)
        list(APPEND failures "${where}: include of a folder outside the layer map: ${edge}")
        continue()
      endif()
      set(allowed ${allowed_${layer}})
      if(in_test)
        list(APPEND allowed ${test_extra_${layer}})
      endif()
      list(FIND allowed ${target} allowed_index)
      if(allowed_index EQUAL -1)
        string(REPLACE ";" ", " allowed_text "${allowed_${layer}}")
        list(APPEND failures
             "${where}: ${layer}/ may not include ${target}/ (${layer}/ may include: ${allowed_text}): ${edge}")
        continue()
      endif()
      is_implementation(${header} implementation)
      if(implementation AND NOT layer STREQUAL "platform" AND NOT in_test
         AND main_index EQUAL -1)
        list(APPEND failures
             "${where}: platform implementation outside platform/, main files and tests: ${edge}")
      endif()
      is_test_helper(${header} helper)
      if(helper AND NOT in_test)
        list(APPEND failures "${where}: fake or test helper outside tests: ${edge}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  string(REPLACE ";" "\n" report "${failures}")
  message("${report}")  # unwrapped: one fault a line
  message(FATAL_ERROR "${count} include(s) against the layer map.")
endif()
message(STATUS "Every include follows the layer map.")

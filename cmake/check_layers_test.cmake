# The layer check against a small tree with one fault of each kind: it
# must fail and name each file, line and forbidden edge, and nothing else.
#   cmake -DCHECK=<check_layers.cmake> -DFIXTURE=<tree> -P check_layers_test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong-way includes:\n${output}")
endif()
foreach(expected
    "codec/wrong_way.h:2: codec/ may not include commands/"
    "commands/uses_qt.cc:2: Qt header outside gui_qt/"
    "app/uses_implementation.cc:3: platform implementation outside platform/, main files and tests: app/uses_implementation.cc -> platform/posix_file_system.h"
    "app/uses_implementation.cc:4: fake or test helper outside tests: app/uses_implementation.cc -> platform/testing/fault_injecting_file_system.h"
    "app/uses_implementation.cc:5: fake or test helper outside tests: app/uses_implementation.cc -> platform/testing/temp_folder_test_util.h"
    "5 include(s) against the layer map")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${output}")
  endif()
endforeach()

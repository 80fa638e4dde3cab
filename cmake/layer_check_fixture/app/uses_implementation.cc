// A POSIX implementation, a fake and a test helper in program logic.
#include "app/form_behaviour.h"
#include "platform/posix_file_system.h"
#include "platform/testing/fault_injecting_file_system.h"
#include "platform/testing/temp_folder_test_util.h"

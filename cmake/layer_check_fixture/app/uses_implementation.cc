// A POSIX implementation and a fake in program logic.
#include "app/form_behaviour.h"
#include "platform/posix_file_system.h"
#include "platform/fault_injecting_file_system.h"

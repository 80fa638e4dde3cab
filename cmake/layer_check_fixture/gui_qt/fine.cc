// Allowed: the front-end over the logic and a platform interface.
#include <QWidget>
#include "app/form_behaviour.h"
#include "platform/file_system.h"

// Wrong way: the codec reaching up into the commands.
#include "commands/compress.h"

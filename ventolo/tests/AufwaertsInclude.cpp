// Compiled as part of the connection layer, this file must fail: the
// connection layer does not see the main window above it.
#include "shell/MDI.h"

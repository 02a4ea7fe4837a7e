// Declarations are being written by the developer who owns this header.
#ifndef WINUSER_H
#define WINUSER_H

#include "windef.h"

#endif

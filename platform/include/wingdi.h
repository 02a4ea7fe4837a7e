// Declarations are being written by the developer who owns this header.
#ifndef WINGDI_H
#define WINGDI_H

#include "windef.h"

#endif

// The Win32 subset: include this, as a Windows program would.
#ifndef WINDOWS_H
#define WINDOWS_H

#include "windef.h"
#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"

#endif

// The user's languages. The UI language is the one the user reads; the
// layer takes it from the locale as desktop programs do (LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG) and U.S. English where none of them names a
// language it knows. The resource loader chooses by it (FindResourceA).
#ifndef WINNLS_H
#define WINNLS_H

#include "windef.h"

extern "C" {

// The user's UI language; the same for the life of the process.
LANGID WINAPI GetUserDefaultUILanguage(void);
// The UI language of the calling thread: the user's, as no thread sets its own.
LANGID WINAPI GetThreadUILanguage(void);

}  // extern "C"

#endif

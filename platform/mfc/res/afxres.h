/* Identifiers of the class library's resources and standard commands.
   Plain #defines, read by resource scripts and by C++ code alike. */
#ifndef AFXRES_H
#define AFXRES_H

#include "winres.h"

#define AFX_IDS_APP_TITLE               0xE000  /* 57344 */
#define AFX_IDP_FAILED_TO_LAUNCH_HELP   0xF107  /* 61703 */

#define ID_HELP                         0xE146  /* 57670 */
#define ID_CONTEXT_HELP                 0xE145
#define ID_DEFAULT_HELP                 0xE147

#define HID_BASE_RESOURCE               0x00020000UL

#endif

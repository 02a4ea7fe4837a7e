/* Identifiers of the class library's resources and standard commands.
   Plain #defines, read by resource scripts and by C++ code alike. */
#ifndef AFXRES_H
#define AFXRES_H

#include "winres.h"

/* The question dialog and its prompt. */
#define AFX_IDD_QUESTION      30721
#define AFX_IDC_QUESTION_TEXT 30722

/* Small pictures: a hatch pattern, a small caption's close button (up and
   pressed) and check marks in a flat and a sunken look (unchecked, checked,
   undecided). */
#define AFX_IDB_HATCH       26567
#define AFX_IDB_SMALL_CLOSE 30994
#define AFX_IDB_CHECKS_FLAT 30995
#define AFX_IDB_CHECKS_3D   30996

/* The context-help pointer: an arrow with a question mark. */
#define AFX_IDC_HELP_POINTER 30977

/* Strings: the application title (none in the library's own set) and the
   library's messages. */
#define AFX_IDS_APP_TITLE             0xE000 /* 57344 */
#define AFX_IDP_NO_MEMORY             0xF000 /* 61440 */
#define AFX_IDP_NOT_SUPPORTED         0xF001
#define AFX_IDP_RESOURCE_MISSING      0xF002
#define AFX_IDP_UNEXPECTED            0xF003
#define AFX_IDP_BAD_FILE_NAME         0xF100 /* 61696 */
#define AFX_IDP_FILE_NOT_OPENED       0xF101
#define AFX_IDP_FILE_NOT_SAVED        0xF102
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 0xF107 /* 61703 */
#define AFX_IDP_NO_HELP_TOPIC         0xF108
#define AFX_IDP_COMMAND_FAILED        0xF110 /* 61712 */
#define AFX_IDP_CLOSE_ANYWAY          0xF111
#define AFX_IDS_QUESTION_CAPTION      0xF1C0 /* 61888 */

#define ID_HELP         0xE146 /* 57670 */
#define ID_CONTEXT_HELP 0xE145
#define ID_DEFAULT_HELP 0xE147

#define HID_BASE_RESOURCE 0x00020000UL

#endif

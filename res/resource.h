/* Resource identifiers shared by the launcher's code and its resource script.
   The numbers are fixed: the code hands them to the platform when it loads
   each resource. Plain #defines only, so the resource compiler reads it too. */
#ifndef LAUNCHER_RESOURCE_H
#define LAUNCHER_RESOURCE_H

/* Strings */
#define IDS_PRODUCT_RUNNING 1
#define IDS_WINDOW_TITLE    2

/* The launcher window and its controls */
#define IDD_LAUNCHER        102
#define IDC_PICTURE         1001
#define IDC_HOT_INSTALL     1002
#define IDC_HOT_BROWSE      1003
#define IDC_HOT_EXIT        1004

/* The four pictures; the lit ones are numbered Install, Exit, Browse */
#define IDB_MENU_NORMAL     129
#define IDB_MENU_INSTALL    130
#define IDB_MENU_EXIT       131
#define IDB_MENU_BROWSE     132

/* Icon and cursor */
#define IDI_LAUNCHER        135
#define IDC_POINTER_HAND    136

#endif

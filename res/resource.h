/* Resource identifiers shared by the launcher's code and its resource script.
   The numbers are fixed: the code hands them to the platform when it loads
   each resource. Plain #defines only, so the resource compiler reads it too. */
#ifndef LAUNCHER_RESOURCE_H
#define LAUNCHER_RESOURCE_H

/* Strings */
#define IDS_PRODUCT_RUNNING 1
#define IDS_WINDOW_TITLE    2

/* The commands' messages. Their U.S. English texts are also in the code
   (commands/command_texts.h), which shows them where a string is missing.
   The failure formats take the path and then a reason (IDS_REASON_*). */
#define IDS_SETUP_NOT_FOUND     16
#define IDS_EXPLORER_NOT_FOUND  17
#define IDS_INSTALLER_FAILED    18
#define IDS_UPGRADE_FAILED      19
#define IDS_BROWSE_FAILED       20
#define IDS_FILE_MANAGER_FAILED 21

/* The reasons a start failed, one per shell result */
#define IDS_REASON_NOT_STARTED      32
#define IDS_REASON_PATH_NOT_FOUND   33
#define IDS_REASON_ACCESS_DENIED    34
#define IDS_REASON_NO_MEMORY        35
#define IDS_REASON_BAD_FORMAT       36
#define IDS_REASON_SHARING          37
#define IDS_REASON_ASSOC_INCOMPLETE 38
#define IDS_REASON_TIMED_OUT        39
#define IDS_REASON_REQUEST_FAILED   40
#define IDS_REASON_BUSY             41
#define IDS_REASON_NO_ASSOCIATION   42
#define IDS_REASON_NO_LIBRARY       43
#define IDS_REASON_OTHER            44
#define IDS_REASON_TOO_MANY_FILES   45
#define IDS_REASON_OTHER_MACHINE    46

/* The painted buttons as a screen reader tells them: each one's name,
   what it does, the name of its key, and the name of the action that
   runs it */
#define IDS_NAME_INSTALL        48
#define IDS_NAME_BROWSE         49
#define IDS_NAME_EXIT           50
#define IDS_DESCRIPTION_INSTALL 51
#define IDS_DESCRIPTION_BROWSE  52
#define IDS_DESCRIPTION_EXIT    53
#define IDS_KEY_INSTALL         54
#define IDS_KEY_BROWSE          55
#define IDS_KEY_EXIT            56
#define IDS_ACTION_PRESS        57

/* The launcher window and its controls */
#define IDD_LAUNCHER    102
#define IDC_PICTURE     1001
#define IDC_HOT_INSTALL 1002
#define IDC_HOT_BROWSE  1003
#define IDC_HOT_EXIT    1004

/* The four pictures; the lit ones are numbered Install, Exit, Browse */
#define IDB_MENU_NORMAL  129
#define IDB_MENU_INSTALL 130
#define IDB_MENU_EXIT    131
#define IDB_MENU_BROWSE  132

/* Icon and cursor */
#define IDI_LAUNCHER     135
#define IDC_POINTER_HAND 136

#endif

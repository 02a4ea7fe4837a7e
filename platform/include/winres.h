/* Constants shared by resource scripts and C++ code: window, static-control
   and dialog styles, languages and version-block values. Plain #defines with
   no C++ in them, so that the resource compiler's preprocessor reads it. */
#ifndef WINRES_H
#define WINRES_H

/* Window styles */
#define WS_OVERLAPPED       0x00000000L
#define WS_POPUP            0x80000000L
#define WS_CHILD            0x40000000L
#define WS_MINIMIZE         0x20000000L
#define WS_VISIBLE          0x10000000L
#define WS_DISABLED         0x08000000L
#define WS_CLIPSIBLINGS     0x04000000L
#define WS_CLIPCHILDREN     0x02000000L
#define WS_MAXIMIZE         0x01000000L
/* WS_CAPTION is WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000). To test for a caption, compare
   (style & WS_CAPTION) with WS_CAPTION; a plain non-zero AND is also true for a border alone. */
#define WS_CAPTION          0x00C00000L
#define WS_BORDER           0x00800000L
#define WS_DLGFRAME         0x00400000L
#define WS_VSCROLL          0x00200000L
#define WS_HSCROLL          0x00100000L
#define WS_SYSMENU          0x00080000L
#define WS_THICKFRAME       0x00040000L
#define WS_GROUP            0x00020000L
#define WS_TABSTOP          0x00010000L
/* These two reuse the bits of WS_GROUP and WS_TABSTOP, so a style value alone cannot tell a
   minimize box from the start of a group. */
#define WS_MINIMIZEBOX      0x00020000L
#define WS_MAXIMIZEBOX      0x00010000L

/* Extended window styles */
#define WS_EX_DLGMODALFRAME 0x00000001L
/* Extended styles go in their own value: WS_EX_CONTROLPARENT's 0x00010000 would read as WS_TABSTOP
   in the plain style. */
#define WS_EX_TOPMOST       0x00000008L
#define WS_EX_TRANSPARENT   0x00000020L
#define WS_EX_TOOLWINDOW    0x00000080L
#define WS_EX_WINDOWEDGE    0x00000100L
#define WS_EX_CLIENTEDGE    0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_APPWINDOW     0x00040000L
#define WS_EX_LAYOUTRTL     0x00400000L

/* Static control styles */
#define SS_LEFT             0x00000000L
#define SS_CENTER           0x00000001L
#define SS_RIGHT            0x00000002L
#define SS_ICON             0x00000003L
#define SS_BLACKRECT        0x00000004L
#define SS_WHITERECT        0x00000006L
#define SS_SIMPLE           0x0000000BL
#define SS_LEFTNOWORDWRAP   0x0000000CL
#define SS_BITMAP           0x0000000EL
/* The low five bits hold one type number, not flags, so compare (style & SS_TYPEMASK) with a type.
   A bit test gives false matches: SS_BITMAP & SS_ICON is 0x0E & 0x03 = 0x02, not 0. */
#define SS_TYPEMASK         0x0000001FL
#define SS_REALSIZECONTROL  0x00000040L
#define SS_NOPREFIX         0x00000080L
#define SS_NOTIFY           0x00000100L
#define SS_CENTERIMAGE      0x00000200L

/* Button styles */
#define BS_PUSHBUTTON       0x00000000L
#define BS_DEFPUSHBUTTON    0x00000001L
/* BS_PUSHBUTTON is 0, so only a masked comparison can find it. */
#define BS_TYPEMASK         0x0000000FL

/* Dialog styles */
#define DS_ABSALIGN         0x00000001L
#define DS_SYSMODAL         0x00000002L
#define DS_SETFONT          0x00000040L
#define DS_MODALFRAME       0x00000080L
#define DS_NOIDLEMSG        0x00000100L
#define DS_SETFOREGROUND    0x00000200L
#define DS_3DLOOK           0x00000004L
#define DS_CENTER           0x00000800L
#define DS_CENTERMOUSE      0x00001000L

/* Dialog command ids */
#define IDOK                1
#define IDCANCEL            2
#define IDABORT             3
#define IDRETRY             4
#define IDIGNORE            5
#define IDYES               6
#define IDNO                7
/* Parenthesised so that the minus sign stays with the value inside any expression. */
#define IDC_STATIC          (-1)

/* Languages */
#include "winnt.h"

/* Version block */
#define VS_VERSION_INFO     1
#define VS_FFI_SIGNATURE    0xFEEF04BDL
/* Version 1.0, with the major number in the high word and the minor number in the low word. */
#define VS_FFI_STRUCVERSION 0x00010000L
/* Only the low six bits (0x3F) of the file flags fall inside this mask. */
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VOS__WINDOWS32      0x00000004L
#define VFT_APP             0x00000001L
#define VFT2_UNKNOWN        0x00000000L

#endif

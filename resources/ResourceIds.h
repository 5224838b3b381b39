// Identifiers of the pictures, the icon and the about dialog built into quillow.scr. Shared by the resource
// script and the code that loads them, so both sides name the same resource.
#pragma once

// Icons: the lowest number comes first, so the shell shows this one for the program.
#define IDI_QUILLOW 1

// Bitmaps
#define IDB_PREVIEW 101   // the still picture painted into the display settings' preview (151 x 119)
#define IDB_ABOUTLOGO 102 // Image1 of the about dialog (228 x 91)
#define IDB_WEBSITE 103   // the picture on CmdWebsite (102 x 17)

// The about dialog Form2 and its controls
#define IDD_FORM2 200
#define IDC_CMDCLOSE 201
#define IDC_CMDWEBSITE 202
#define IDC_IMAGE1 203
#define IDC_LINE1 204

// The settings dialog and its controls
#define IDD_SETTINGS 300
#define IDC_PREVIEW 301
#define IDC_MONITORS 302
#define IDC_CLOVERS 303
#define IDC_CLOVERS_VALUE 304
#define IDC_SPEED 305
#define IDC_SPEED_VALUE 306
#define IDC_FIGURE 307
#define IDC_FIGURE_VALUE 308
#define IDC_DEFAULTS 309
#define IDC_ABOUT 310
#define IDC_MONITORS_LABEL 311
#define IDC_CLOVERS_LABEL 312
#define IDC_SPEED_LABEL 313
#define IDC_FIGURE_LABEL 314

// String 1 is the name the screen-saver settings list shows for a saver.
#define IDS_DESCRIPTION 1

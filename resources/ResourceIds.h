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

// String 1 is the name the screen-saver settings list shows for a saver.
#define IDS_DESCRIPTION 1

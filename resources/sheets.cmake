# The sprite sheets of the asset folder, named once for the whole build: resources/ copies them into the
# saver folder, installer/ installs, uninstalls and zips them, tests/ checks them.

# The eight sheets the saver reads from zelvosoftware/quillow/. These are the only files it needs.
set(QUILLOW_SHEETS
    clover.bmp
    logo.bmp
    popbottom.bmp
    popleft.bmp
    popright.bmp
    poptop.bmp
    walkleft.bmp
    walkright.bmp)

# The same eight drawn for displays scaled to these percentages, each set in a sub-folder named after its
# percentage. A monitor at such a scale uses its set; without it, the eight above.
set(QUILLOW_SHEET_SCALES
    150
    200)

set(QUILLOW_SHEETS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/bitmaps/zelvosoftware/quillow)

# Every file of the folder, relative to it: the eight, then each scaled set.
set(QUILLOW_SHEET_FILES ${QUILLOW_SHEETS})
foreach(scale IN LISTS QUILLOW_SHEET_SCALES)
    foreach(sheet IN LISTS QUILLOW_SHEETS)
        list(APPEND QUILLOW_SHEET_FILES ${scale}/${sheet})
    endforeach()
endforeach()

/*
 * Builds the asset path and the failure text anew on each call, and compares names one character
 * at a time.
 */
#include "scene/AssetFolder.h"

#include "platform/ProcessFilesTime.h"
#include "scene/AsciiUpper.h"

std::wstring AssetFolder() {
    std::wstring folder = plat::ExecutableFolder();
    // An empty folder gets the backslash too, which makes the result a path from the current
    // drive's root.
    if (folder.empty() || folder.back() != L'\\')
        folder += L'\\';
    return folder + L"zelvosoftware\\quillow\\";
}

bool SameFileName(const std::wstring& sReported, const std::wstring& sName) {
    if (sReported.size() != sName.size())
        return false;
    // The equal lengths checked above keep i inside both names.
    for (size_t i = 0; i < sName.size(); ++i)
        if (AsciiUpper(sReported[i]) != AsciiUpper(sName[i]))
            return false;
    return true;
}

std::wstring MissingFilesMessage() {
    const char* address = QUILLOW_WEB_ADDRESS;
    // Each char is widened by itself, which gives the right text for ASCII only.
    return L"One or more files are missing from application. Please download and re-install the software "
           L"from " +
           std::wstring(address, address + std::char_traits<char>::length(address));
}

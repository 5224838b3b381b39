// The program's name as its windows and messages show it.
#pragma once

inline constexpr wchar_t kAppTitle[] = L"Quillow Screen Saver";

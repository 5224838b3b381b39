/*
 * Turns Windows paths into paths of this machine and does plain file work on them through the
 * standard library. Read, Write, Delete and the search all pass their path through Resolve first,
 * so they agree on which stored file a name means. Resolve in turn starts from NativePath and
 * consults the disk folder by folder. Nothing is cached or kept between calls, so each answer
 * reflects the folders as they are at that moment.
 */
#include "SimFiles.h"

#include "platform/soft/SoftFiles.h"
#include "platform/soft/SoftText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace sim {

namespace {

char Lower(char c) {
    // The detour through unsigned char matters: tolower is undefined for negative values, which a
    // plain char above 0x7F may be.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Greedy match with one point of return: a '*' first takes nothing, and on each later mismatch the
// latest '*' takes one more character. With "*.bmp" and "a.b.bmp", the try at the first dot fails
// at 'm', and the scan resumes until the final ".bmp" fits.
bool Matches(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*")
        return true; // the old spelling of "every file", dot or no dot
    size_t n = 0, p = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can stand for nothing, may remain in the pattern.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

std::string SimFiles::NativePath(const std::wstring& windowsPath) {
    return soft::NativePath(windowsPath);
}

std::string SimFiles::Resolve(const std::wstring& windowsPath) {
    const std::string text = NativePath(windowsPath);
    std::string result = !text.empty() && text[0] == '/' ? "/" : "";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        std::string name = text.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        const std::string folder = result.empty() ? "." : result;
        std::error_code error;
        // An exact spelling wins over another entry that differs only in case. If the folder can't
        // be listed, the loop has no entries and the name stays as written.
        if (name != "." && name != ".." && !fs::exists(fs::path(folder) / name, error)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
                const std::string stored = entry.path().filename().string();
                if (SameName(stored, name)) {
                    name = stored;
                    break;
                }
            }
        }
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += name;
    }
    return result;
}

bool SimFiles::Read(const std::wstring& path, std::vector<uint8_t>& bytes) {
    return soft::SoftFiles::Read(Resolve(path), bytes);
}

bool SimFiles::Write(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    const std::string native = Resolve(path);
    if (native.empty())
        return false;
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failure at that late point still shows in good().
    out.close();
    return out.good();
}

bool SimFiles::Delete(const std::wstring& path) {
    const std::string native = Resolve(path);
    std::error_code error;
    // The type check comes first because fs::remove would also delete an empty folder.
    return !native.empty() && fs::is_regular_file(native, error) && fs::remove(native, error);
}

std::wstring SimFiles::FindFirstFileName(const std::wstring& path) {
    const size_t split = path.find_last_of(L"\\/");
    // The separator stays on the folder, so "\a.bmp" searches the root and not an empty path.
    const std::wstring folder = split == std::wstring::npos ? L"." : path.substr(0, split + 1);
    const std::string pattern = NativePath(split == std::wstring::npos ? path : path.substr(split + 1));
    if (pattern.empty())
        return std::wstring();
    std::string first;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(Resolve(folder), error)) {
        std::error_code typeError;
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(typeError) || !Matches(name, pattern))
            continue;
        // Windows file systems list names in case-blind order; take the first of that order.
        const bool before = std::lexicographical_compare(name.begin(), name.end(), first.begin(), first.end(),
                                                         [](char x, char y) { return Lower(x) < Lower(y); });
        // Nothing sorts before an empty string, so the first match has to be taken explicitly.
        if (first.empty() || before)
            first = name;
    }
    return soft::WideFromUtf8(first);
}

} // namespace sim

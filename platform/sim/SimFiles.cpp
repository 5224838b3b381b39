// Bitmap files and the directory query of the simulated system, on the real files of the test machine.
#include "SimBmp.h"
#include "SimPaths.h"
#include "SimWorld.h"
#include "platform/BmpFile.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using sim::SimWorld;

namespace {

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The file-name patterns of FindFirstFile: '*' any run, '?' one character, letters of either case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*") {
        return true; // the old spelling of "every file", dot or no dot
    }
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::string::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                             std::tolower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starAt != std::string::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

namespace plat {

HBITMAP LoadBitmapFile(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    sim::SimSurface surface;
    if (!ReadFile(sim::NativePath(path), bytes) || !sim::DecodeBmp(bytes, surface)) {
        return nullptr;
    }
    return SimWorld::Get().AddBitmap(std::move(surface));
}

HBITMAP LoadBitmapResource(int resourceId) {
    const auto& resources = SimWorld::Get().bitmapResources;
    auto it = resources.find(resourceId);
    return it == resources.end() ? nullptr : LoadBitmapFile(it->second);
}

bool SaveBitmapFile(HDC hDC, int width, int height, const std::wstring& path) {
    SimWorld& world = SimWorld::Get();
    sim::SimDc* dc = world.FindDc(hDC);
    sim::SimSurface* surface = dc ? world.SurfaceOf(*dc) : nullptr;
    if (!surface || width <= 0 || height <= 0 || width > surface->Width() || height > surface->Height()) {
        return false;
    }
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(surface->At(x, y));
        }
    }
    // The name is matched first, so that writing over "Background.bmp" as "background.bmp" keeps the stored
    // name.
    const std::wstring target = sim::FromUtf8(sim::NativePath(path).string());
    return BmpFile::WriteFileBytes(target, BmpFile::EncodeBmp24(width, height, pixels));
}

std::wstring FindFirstFileName(const std::wstring& path) {
    const size_t split = path.find_last_of(L"\\/");
    const std::wstring folder = split == std::wstring::npos ? L"." : path.substr(0, split + 1);
    const std::string pattern = sim::ToUtf8(split == std::wstring::npos ? path : path.substr(split + 1));
    if (pattern.empty()) {
        return std::wstring();
    }

    std::vector<std::string> matches;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sim::NativePath(folder), error)) {
        std::error_code typeError;
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(typeError) && MatchesPattern(name, pattern)) {
            matches.push_back(name);
        }
    }
    if (matches.empty()) {
        return std::wstring();
    }
    // Windows file systems list names in case-blind alphabetical order; do the same, so "first" is stable.
    auto caseBlind = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    return sim::FromUtf8(*std::min_element(matches.begin(), matches.end(), caseBlind));
}

bool DeleteFileW(const std::wstring& path) {
    const fs::path native = sim::NativePath(path);
    std::error_code error;
    return fs::is_regular_file(native, error) && fs::remove(native, error);
}

} // namespace plat

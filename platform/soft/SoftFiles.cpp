/*
 * Checks for and reads whole files, reporting failure as false.
 */
#include "platform/soft/SoftFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace soft {

bool SoftFiles::IsRegularFile(const std::string& nativePath) {
    // Passing an error code picks the overload that reports a failed lookup without throwing.
    std::error_code error;
    return !nativePath.empty() && std::filesystem::is_regular_file(nativePath, error);
}

bool SoftFiles::Read(const std::string& nativePath, std::vector<uint8_t>& bytes) {
    if (!IsRegularFile(nativePath))
        return false;
    std::ifstream in(nativePath, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set the bad bit.
    return !in.bad();
}

} // namespace soft

// Files of this machine as the software sides read them, by their native (UTF-8, '/') path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soft {

class SoftFiles {
public:
    static bool IsRegularFile(const std::string& nativePath);
    // The bytes of a regular file; false when there is none at the path or it cannot be read.
    static bool Read(const std::string& nativePath, std::vector<uint8_t>& bytes);
};

} // namespace soft

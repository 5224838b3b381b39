// The saver's one error type for a run-time failure that the code where it happens cannot sensibly handle:
// a broken precondition in the engine (a sprite sheet without a cell grid, a sprite without a sheet) and
// the like. The engine raises it and shows nothing; the scene's set-up and frame loop catch it and turn it
// into the failure message.
#pragma once

#include <stdexcept>
#include <string>

class QuillowError : public std::runtime_error {
public:
    explicit QuillowError(const std::string& sMessage) : std::runtime_error(sMessage) {}
};

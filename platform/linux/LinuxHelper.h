// A helper program run to its end, as the saver runs XScreenSaver's: for at most a given time, its
// standard output thrown away and its standard error kept as messages. A termination signal ends the wait
// and the helper at once: the saver has no more use for what it makes.
#pragma once

#include <string>
#include <vector>

namespace lnx {

class LinuxHelper {
public:
    enum class Outcome {
        Succeeded, // it ended by itself with exit code 0
        Failed,    // it could not start, ended otherwise, or ran out of time and was ended
        Ended,     // a termination signal came meanwhile: the helper was ended at once, the signal is left
                   // for the event pump
    };

    // args: the program's path first, then its arguments.
    static Outcome Run(const std::vector<std::string>& args, int seconds, std::string& messages);
};

} // namespace lnx

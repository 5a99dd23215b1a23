#pragma once

#include <fstream>
#include <string>

// The high-water mark of the resident set, which Linux keeps per process; writing 5 to
// clear_refs starts it anew, so a benchmark measures the peak of its own work.
namespace PeakMemory {

/// The figure of /proc/self/status that `key` names ("VmHWM:", "VmRSS:"), in MB; 0 where the
/// system does not tell.
inline double statusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

inline void reset()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The peak since the last reset, in MB.
inline double megabytes()
{
    return statusMegabytes("VmHWM:");
}

/// The resident set now, in MB.
inline double currentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

} // namespace PeakMemory

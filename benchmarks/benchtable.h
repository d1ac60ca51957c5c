// SPDX-License-Identifier: MIT
#pragma once

// What every benchmark program shares: timing, medians, and the rows of the
// one table that ./bench prints. A program prints its rows as tab-separated
// lines starting with "row"; ./bench lines them up under one heading.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// "350 ns", "41.2 us", "3.08 ms", "1.20 s".
inline std::string duration(double seconds)
{
    char text[32];
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// "57.1 MB", "45 B".
inline std::string bytes(double count)
{
    char text[32];
    if (count < 1e4)
        std::snprintf(text, sizeof text, "%.0f B", count);
    else if (count < 1e7)
        std::snprintf(text, sizeof text, "%.1f kB", count / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f MB", count / 1e6);
    return text;
}

inline std::string ratioText(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

// One line of the table. A figure without a floor of its own leaves the floor
// and ratio columns as "-".
inline void row(const std::string &what, const std::string &figure, const std::string &floor,
                const std::string &ratio, const std::string &target, bool met)
{
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\n", what.c_str(), figure.c_str(), floor.c_str(),
                ratio.c_str(), target.c_str(), met ? "ok" : "MISSED");
    std::fflush(stdout);
}

// A note printed under the table, saying how a figure was taken.
inline void note(const std::string &text)
{
    std::printf("note\t%s\n", text.c_str());
    std::fflush(stdout);
}

} // namespace bench

#pragma once

#include <QString>

namespace pavlune {

inline constexpr char kHelpFileName[] = "PavluneHelp.txt";

} // namespace pavlune

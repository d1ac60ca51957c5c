// SPDX-License-Identifier: MIT
#pragma once

#include "recording/timetexts.h"

class QLocale;

namespace pavlune {

// How the locale writes the time of day: its own form with seconds.
TimeForm timeFormFor(const QLocale &locale);

} // namespace pavlune

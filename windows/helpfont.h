// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace pavlune {

// The help viewer's list and the help editor's text: "Courier" 9.75 points,
// or a monospaced font of that size where it is missing.
QFont helpTextFont();

} // namespace pavlune

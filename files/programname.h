// SPDX-License-Identifier: MIT
#pragma once

namespace pavlune {

// The program's name: the main window's caption, the title of messages that
// give none, and the stem of a record's name when no action file gives one.
inline constexpr char kProgramName[] = "Pavlune";

} // namespace pavlune

#pragma once

#include <memory>

class QApplication;

namespace pavlune {

// Makes the program's application object and sets what all its windows share
// before the first of them is made: the point size they are laid out for, so
// that one font serves the menu bar, the controls and the dialogs, and the
// program's style. Meanwhile a thread of its own reads the desktop's font
// configuration: parsing its files takes some milliseconds, which pass while
// the application connects to the display and would otherwise be spent by the
// first window that shows text.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

} // namespace pavlune

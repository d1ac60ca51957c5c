#pragma once

#include <memory>

class QApplication;

namespace pavlune {

// Makes the program's application object and sets the program's style before
// the first window is made; the windows keep the desktop's fonts (the main
// window sets its own layout font on its controls). Meanwhile a thread of its
// own reads the desktop's font configuration: parsing its files takes some
// milliseconds, which pass while the application connects to the display and
// would otherwise be spent by the first window that shows text.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

} // namespace pavlune

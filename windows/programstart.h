#pragma once

#include <memory>

class QApplication;

namespace pavlune {

// Makes the program's application object. Meanwhile a thread of its own reads
// the desktop's font configuration: parsing its files takes some milliseconds,
// which pass while the application connects to the display and would otherwise
// be spent by the first window that shows text. Without it the start takes
// about 1.2 times that of a window of its size showing a line of text; with it,
// about 1.08 times (./bench).
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

} // namespace pavlune

#pragma once

#include <QColor>

namespace vm {

// The system colours the windows draw with, taken from the application palette so that
// light and dark desktop themes both work.
QColor WindowColour();        // Base
QColor WindowTextColour();    // Text
QColor ButtonFaceColour();    // Button
QColor ButtonTextColour();    // ButtonText
QColor ButtonShadowColour();  // Dark
QColor HighlightColour3D();   // Light
QColor HighlightColour();     // Highlight
QColor HighlightTextColour(); // HighlightedText
QColor ActiveTitleColour();   // Highlight
QColor InactiveTitleColour(); // Mid
QColor MenuTextColour();      // ButtonText
QColor GrayTextColour();      // disabled ButtonText: a command that is not available

} // namespace vm

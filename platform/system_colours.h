#pragma once

#include <QColor>
#include <cstdint>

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

// A stored colour (0x00BBGGRR) as a QColor, and back.
QColor FromStoredColour(std::int32_t colour);
std::int32_t ToStoredColour(const QColor& colour);

} // namespace vm

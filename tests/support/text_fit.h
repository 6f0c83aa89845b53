#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace vm::test {

// A caption that does not fit the box that shows it.
struct ClippedText {
    QString Widget; // window title / object name or class of the control
    QString Text;
    int Needed = 0;    // pixels the text takes (width, or height for wrapped text)
    int Available = 0; // pixels the control gives it
};

// Walks a window and all its controls (shown or not) and lists every caption wider than
// its box: labels (wrapped labels by height), buttons, check and radio buttons, group box
// titles, every entry of a combo box, the height of line edits and combo boxes, and the
// texts that widgets draw themselves (PaintsCaptions).
std::vector<ClippedText> FindClippedTexts(QWidget& window);

// One line per clipped text, for a test's failure message.
QString DescribeClippedTexts(const std::vector<ClippedText>& clipped);

} // namespace vm::test

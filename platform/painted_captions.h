#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

namespace vm {

// A text that a widget draws itself rather than in a child label.
struct PaintedCaption {
    QString Name; // what the text is, e.g. the name of the label it stands for
    QString Text; // as drawn, already shortened where it would not fit
    QFont Font;
    QRect Box; // in the widget's pixels; the text is cut at its edges
};

// A widget that draws its own texts lists them, so that whatever checks the captions of a
// window's labels reaches these too.
class PaintsCaptions {
public:
    PaintsCaptions() = default;
    PaintsCaptions(const PaintsCaptions&) = default;
    PaintsCaptions& operator=(const PaintsCaptions&) = default;
    virtual ~PaintsCaptions() = default;

    virtual std::vector<PaintedCaption> Captions() const = 0;
};

} // namespace vm

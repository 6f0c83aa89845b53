#pragma once

class QWidget;

namespace vm {

// For the benchmarks: when VELLUMARK_REPORT_SHOWN is set, the first paint in the window
// prints "shown <seconds since the epoch>" on the standard error, so that a script can time
// the start-up up to the column on the screen without guessing from outside.
void ReportFirstPaintWhenAsked(QWidget& window);

} // namespace vm

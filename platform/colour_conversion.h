#pragma once

#include "core/store/colour.h"

#include <QColor>

namespace vm {

// The one conversion between the store's colours and Qt's, for everything that paints.
QColor ToQColor(Colour colour);
// The red, green and blue of a QColor; its alpha is dropped.
Colour FromQColor(const QColor& colour);

} // namespace vm

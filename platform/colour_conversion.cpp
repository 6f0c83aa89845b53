/*
 * Converts colours between the store's Colour and Qt's QColor, channel by channel.
 */
#include "platform/colour_conversion.h"

namespace vm {

QColor ToQColor(Colour colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

Colour FromQColor(const QColor& colour) {
    return Rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace vm

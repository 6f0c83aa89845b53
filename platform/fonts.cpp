#include "platform/fonts.h"

namespace vm {

QFont SansFont(double points) {
    // The windows' boxes are laid out for the widths of the classic dialog fonts; Liberation
    // Sans has those widths, the desktop's default sans-serif font is wider and clips them.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

} // namespace vm

#include "platform/fonts.h"

#include <QFontDatabase>

namespace vm {

QFont SansFont(double points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(points);
    return font;
}

} // namespace vm

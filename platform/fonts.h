#pragma once

#include <QFont>
#include <QString>

namespace vm {

// "MS Sans Serif", "Small Fonts" and "Arial" become Liberation Sans at the given size in
// points (the desktop's sans-serif font where Liberation Sans is missing).
QFont SansFont(double points);

// Unicode stand-ins for the arrow and cross glyphs of the classic symbol font.
inline const QString DownArrowGlyph = QStringLiteral("\u25BC"); // ▼
inline const QString UpArrowGlyph = QStringLiteral("\u25B2");   // ▲
inline const QString LeftArrowGlyph = QStringLiteral("\u25C0");
inline const QString RightArrowGlyph = QStringLiteral("\u25B6");
inline const QString CrossGlyph = QStringLiteral("\u2715"); // ✕

} // namespace vm

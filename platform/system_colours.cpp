#include "platform/system_colours.h"

#include <QGuiApplication>
#include <QPalette>

namespace vm {

namespace {
QColor Role(QPalette::ColorRole role) {
    return QGuiApplication::palette().color(role);
}
} // namespace

QColor WindowColour() {
    return Role(QPalette::Base);
}
QColor WindowTextColour() {
    return Role(QPalette::Text);
}
QColor ButtonFaceColour() {
    return Role(QPalette::Button);
}
QColor ButtonTextColour() {
    return Role(QPalette::ButtonText);
}
QColor ButtonShadowColour() {
    return Role(QPalette::Dark);
}
QColor HighlightColour3D() {
    return Role(QPalette::Light);
}
QColor HighlightColour() {
    return Role(QPalette::Highlight);
}
QColor HighlightTextColour() {
    return Role(QPalette::HighlightedText);
}
QColor ActiveTitleColour() {
    return Role(QPalette::Highlight);
}
QColor InactiveTitleColour() {
    return Role(QPalette::Mid);
}
QColor MenuTextColour() {
    return Role(QPalette::ButtonText);
}

QColor FromStoredColour(std::int32_t colour) {
    const auto value = static_cast<std::uint32_t>(colour);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

std::int32_t ToStoredColour(const QColor& colour) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(colour.blue()) << 16) |
                                     (static_cast<std::uint32_t>(colour.green()) << 8) |
                                     static_cast<std::uint32_t>(colour.red()));
}

} // namespace vm

/*
 * Reads each named colour from the application palette when it is called, so a theme change shows
 * in the next lookup. All but GrayTextColour use the palette's current colour group;
 * GrayTextColour reads the Disabled group.
 */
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
// Active title bars share the highlight colour.
QColor ActiveTitleColour() {
    return Role(QPalette::Highlight);
}
QColor InactiveTitleColour() {
    return Role(QPalette::Mid);
}
QColor MenuTextColour() {
    return Role(QPalette::ButtonText);
}
QColor GrayTextColour() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
}

} // namespace vm

// A dark desktop theme: every text of the list's windows stays readable, because each is
// drawn in the palette role that belongs to its background.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <memory>

#include "display/info_window.h"
#include "display/list_display.h"
#include "display/menu_bar.h"
#include "display/popup_menu.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

double Luminance(const QColor& colour) {
    const auto channel = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark theme as a desktop sets it: light texts on dark faces.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x97, 0x97, 0x97));
    p.setColor(QPalette::Dark, QColor(0x30, 0x2f, 0x2e));
    p.setColor(QPalette::Mid, QColor(0x4a, 0x49, 0x47));
    p.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
    p.setColor(QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// The colour a widget's background shows: its own when it fills it, else its parent's.
QColor BackgroundOf(const QWidget& widget) {
    const QWidget* at = &widget;
    while (at->parentWidget() != nullptr && !at->autoFillBackground() && !at->isWindow())
        at = at->parentWidget();
    return at->palette().color(at->backgroundRole());
}

class DarkPaletteTest : public ::testing::Test {
protected:
    DarkPaletteTest() : m_light(QApplication::palette()) {
        QApplication::setPalette(DarkPalette());
        m_display = std::make_unique<ListDisplay>(m_store.State(), m_prompts, m_actions);
    }
    ~DarkPaletteTest() override {
        m_display.reset();
        QApplication::setPalette(m_light);
    }

    // Every label and button with text: enabled ones clearly readable, unavailable ones
    // still legible as greyed.
    static void ExpectReadable(const QWidget& window) {
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = label->text();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
            if (text.trimmed().isEmpty())
                continue;
            const QPalette::ColorGroup group =
                widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
            const QColor ink = widget->palette().color(group, widget->foregroundRole());
            const double contrast = Contrast(ink, BackgroundOf(*widget));
            EXPECT_GE(contrast, widget->isEnabled() ? 4.5 : 2.0)
                << window.objectName().toStdString() << ": \"" << text.toStdString() << "\" in "
                << ink.name().toStdString() << " on " << BackgroundOf(*widget).name().toStdString();
        }
    }

    QPalette m_light;
    test::TempStore m_store;
    ScriptedPromptService m_prompts;
    DisplayActions m_actions;
    std::unique_ptr<ListDisplay> m_display;
};

TEST_F(DarkPaletteTest, MenuBarMenuAndInformationWindowStayReadable) {
    // Some commands connected, others not: the menu shows both kinds of entry.
    m_display->Actions().AddProject = [] {
    };
    m_display->Actions().ShowOptions = [] {
    };
    MenuBar menuBar(*m_display);
    ExpectReadable(menuBar);

    PopupMenu menu(*m_display);
    menu.Load();
    ExpectReadable(menu);
    menu.HoverEntry(1); // highlighted
    ExpectReadable(menu);

    m_store.State().Settings.InfoWindowOn = 1;
    InfoWindow info(*m_display);
    info.SetStepWait([](int) {});
    info.ShowMessage(QStringLiteral("Running from E:"), InfoLevel::Normal);
    ExpectReadable(info);
}

} // namespace
} // namespace vm

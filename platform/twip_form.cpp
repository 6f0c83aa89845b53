/*
 * Creates controls as children of one window, names them, gives them the form's chosen font if one
 * is set and places them by a rectangle in twips. Each maker builds its control, sets what is
 * particular to it and ends in Place, so naming, font and position are applied the same way. The
 * window, as parent, owns each control returned.
 */
#include "platform/twip_form.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "platform/fonts.h"
#include "platform/window_placement.h"

namespace vm {

void TwipForm::UseFont(double points) {
    m_font = SansFont(points);
}

void TwipForm::Place(QWidget& control, QAnyStringView name, TwipRect place) const {
    control.setObjectName(name);
    // Without a chosen font, the control inherits the window's.
    if (m_font)
        control.setFont(*m_font);
    PlaceInTwips(control, place.Left, place.Top, place.Width, place.Height);
}

QLabel* TwipForm::Label(QAnyStringView name, const QString& text, TwipRect place,
                        TextFlow flow) const {
    auto* label = new QLabel(&m_parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // Wrapped text starts at the top left; a one-line label keeps the default vertical centring.
    if (flow == TextFlow::Wrapped) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Place(*label, name, place);
    return label;
}

template <typename Control>
Control* TwipForm::Captioned(QAnyStringView name, const QString& text, TwipRect place) const {
    // Works for any control whose constructor takes the caption and then the parent.
    auto* control = new Control(text, &m_parent);
    Place(*control, name, place);
    return control;
}

QPushButton* TwipForm::Button(QAnyStringView name, const QString& text, TwipRect place) const {
    return Captioned<QPushButton>(name, text, place);
}

QPushButton* TwipForm::PlainButton(QAnyStringView name, const QString& text, TwipRect place) const {
    QPushButton* button = Button(name, text, place);
    // Without auto-default the button does not become the default when it takes focus, so Enter
    // stays with the dialog's OK.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* TwipForm::Check(QAnyStringView name, const QString& text, TwipRect place) const {
    return Captioned<QCheckBox>(name, text, place);
}

QRadioButton* TwipForm::Option(QAnyStringView name, const QString& text, TwipRect place) const {
    return Captioned<QRadioButton>(name, text, place);
}

QLineEdit* TwipForm::Box(QAnyStringView name, TwipRect place) const {
    auto* box = new QLineEdit(&m_parent);
    Place(*box, name, place);
    return box;
}

QComboBox* TwipForm::Combo(QAnyStringView name, const QStringList& items, TwipRect place) const {
    auto* combo = new QComboBox(&m_parent);
    combo->addItems(items);
    Place(*combo, name, place);
    return combo;
}

QGroupBox* TwipForm::Group(QAnyStringView name, const QString& title, TwipRect place) const {
    return Captioned<QGroupBox>(name, title, place);
}

QFrame* TwipForm::Panel(QAnyStringView name, const QColor& colour, TwipRect place) const {
    auto* panel = new QFrame(&m_parent);
    // Without auto-fill, the Window colour set below is never painted.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    Place(*panel, name, place);
    return panel;
}

} // namespace vm

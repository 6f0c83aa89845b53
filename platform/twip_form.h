#pragma once

#include <QAnyStringView>
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vm {

// A control's place in its window, in twips from the window's top left corner.
struct TwipRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// How a label lays out its text: on one line, centred in its height (the toolkit's way), or
// wrapped at its width from its top left corner.
enum class TextFlow { OneLine, Wrapped };

// Makes a window's controls as its layout gives them: each a child of the window, with its
// object name (the name the tests and the tutorials find it by), the form's current font and
// its place in twips.
class TwipForm {
public:
    explicit TwipForm(QWidget& parent) : m_parent(parent) {}

    // The controls made from now on take this font; until the first call they take the
    // window's own.
    void UseFont(double points);
    // The controls made from now on take the window's font again.
    void UseWindowFont() { m_font.reset(); }

    // Texts are never read as rich text: some come from files or the network.
    QLabel* Label(QAnyStringView name, const QString& text, TwipRect place,
                  TextFlow flow = TextFlow::OneLine) const;
    QPushButton* Button(QAnyStringView name, const QString& text, TwipRect place) const;
    // A button that Enter does not press, in a dialog whose Enter belongs to its OK.
    QPushButton* PlainButton(QAnyStringView name, const QString& text, TwipRect place) const;
    QCheckBox* Check(QAnyStringView name, const QString& text, TwipRect place) const;
    QRadioButton* Option(QAnyStringView name, const QString& text, TwipRect place) const;
    QLineEdit* Box(QAnyStringView name, TwipRect place) const;
    // A drop-down list holding items, none chosen yet.
    QComboBox* Combo(QAnyStringView name, const QStringList& items, TwipRect place) const;
    // A titled frame; its controls are made by a form of its own.
    QGroupBox* Group(QAnyStringView name, const QString& title, TwipRect place) const;
    // A plain rectangle filled with one colour.
    QFrame* Panel(QAnyStringView name, const QColor& colour, TwipRect place) const;

private:
    void Place(QWidget& control, QAnyStringView name, TwipRect place) const;
    // A control whose constructor takes its caption.
    template <typename Control>
    Control* Captioned(QAnyStringView name, const QString& text, TwipRect place) const;

    QWidget& m_parent;
    std::optional<QFont> m_font;
};

} // namespace vm

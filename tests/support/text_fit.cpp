/*
 * Measures each caption of a window against the rectangle that shows it and collects those that do
 * not fit. FindClippedTexts polishes the window and every descendant, then CheckWidget hands each
 * one to the checker for its class. Each checker compares needed with available pixels, and an
 * entry is recorded only when needed is larger. Widgets that are PaintsCaptions also have their
 * self-drawn captions checked. DescribeClippedTexts renders the list one line per entry.
 */
#include "tests/support/text_fit.h"

#include "platform/painted_captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace vm::test {

namespace {

// Names the control as window/control: the window's object name or else its title, then the
// control's object name or else its class, e.g. "Settings/QLabel".
QString NameOf(const QWidget& widget) {
    const QWidget* window = widget.window();
    const QString windowName =
        window->objectName().isEmpty() ? window->windowTitle() : window->objectName();
    const QString own = widget.objectName().isEmpty()
                            ? QString::fromLatin1(widget.metaObject()->className())
                            : widget.objectName();
    return windowName + QStringLiteral("/") + own;
}

// The text as drawn: a mnemonic's "&" takes no room.
QString ShownText(QString text) {
    // A doubled ampersand is parked as \x01 while single mnemonic ampersands are removed, then
    // restored as one. For example, "Save && &Quit" becomes "Save & Quit".
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Widths are taken per explicit line; an empty text splits into one empty line and gives 0.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void Check(std::vector<ClippedText>& clipped, const QWidget& widget, const QString& text,
           int needed, int available) {
    if (needed > available)
        clipped.push_back({NameOf(widget), text, needed, available});
}

void CheckLabel(std::vector<ClippedText>& clipped, const QLabel& label) {
    // Rich text is skipped because its drawn size is not the plain string's width.
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText)
        return;
    // Carriage returns are dropped so a CRLF break counts as a single line break.
    const QString text = label.text().remove(QLatin1Char('\r'));
    const QFontMetrics metrics(label.font());
    QRect box = label.contentsRect();
    // A negative indent counts as none. The margin shrinks every side, while the indent shrinks
    // only the left.
    const int indent = label.indent() > 0 ? label.indent() : 0;
    box.adjust(label.margin() + indent, label.margin(), -label.margin(), -label.margin());
    if (label.wordWrap()) {
        // The wrapped layout is bounded by the box's width, so overflow normally shows up as extra
        // height.
        const QRect used = metrics.boundingRect(box, Qt::TextWordWrap | label.alignment(), text);
        Check(clipped, label, text, used.height(), box.height());
        // A single word longer than the line runs out at the side.
        Check(clipped, label, text, used.width(), box.width());
        return;
    }
    Check(clipped, label, text, WidestLine(metrics, text), box.width());
    // Unwrapped, each explicit line takes one font height, e.g. two newlines at 16 px need 48 px.
    const auto lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    Check(clipped, label, text, metrics.height() * lines, box.height());
}

// Texts a widget draws itself: each is cut at its box, and the box at the widget's edges.
void CheckPaintedCaptions(std::vector<ClippedText>& clipped, const QWidget& widget,
                          const PaintsCaptions& painter) {
    for (const PaintedCaption& caption : painter.Captions()) {
        if (caption.Text.isEmpty())
            continue;
        const QString name = NameOf(widget) + QStringLiteral("/") + caption.Name;
        const auto check = [&](int needed, int available) {
            if (needed > available)
                clipped.push_back({name, caption.Text, needed, available});
        };
        const QFontMetrics metrics(caption.Font);
        const auto lines = static_cast<int>(caption.Text.count(QLatin1Char('\n'))) + 1;
        check(WidestLine(metrics, caption.Text), caption.Box.width());
        check(metrics.height() * lines, caption.Box.height());
        // The box must also end inside the widget. right() is inclusive, so a box ending at x 99
        // needs a width of 100.
        check(caption.Box.right() + 1, widget.width());
        check(caption.Box.bottom() + 1, widget.height());
    }
}

void CheckButton(std::vector<ClippedText>& clipped, QAbstractButton& button) {
    const QString text = ShownText(button.text());
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(button.font());
    // The style's contents rectangle for the button's kind is where its text is drawn.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(&button) != nullptr)
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(&button) != nullptr)
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QPushButton*>(&button) == nullptr)
        return; // tool buttons show icons
    QStyleOptionButton option;
    option.initFrom(&button);
    // initFrom fills only the generic state, so the raw text is set by hand for the style to size
    // against.
    option.text = button.text();
    const QRect box = button.style()->subElementRect(element, &option, &button);
    Check(clipped, button, text, WidestLine(metrics, text), box.width());
    Check(clipped, button, text, metrics.height(), box.height());
}

void CheckGroupBox(std::vector<ClippedText>& clipped, const QGroupBox& group) {
    const QString text = ShownText(group.title());
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(group.font());
    // The title sits inside the frame's width with a small inset each side.
    Check(clipped, group, text, metrics.horizontalAdvance(text), group.width() - 8);
}

void CheckComboBox(std::vector<ClippedText>& clipped, QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // The edit-field rectangle is computed from the option, so it must match the combo's
    // editability.
    option.editable = combo.isEditable();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics metrics(combo.font());
    // Every entry is measured, not just the current one, since any of them can be selected.
    for (int i = 0; i < combo.count(); ++i)
        Check(clipped, combo, combo.itemText(i), metrics.horizontalAdvance(combo.itemText(i)),
              field.width());
    // The height check has no text of its own, so the report labels it "(text height)".
    Check(clipped, combo, QStringLiteral("(text height)"), metrics.height(), field.height());
}

void CheckLineEdit(std::vector<ClippedText>& clipped, const QLineEdit& edit) {
    // Typed text scrolls sideways, but a box lower than the font cuts every letter.
    const QFontMetrics metrics(edit.font());
    const QMargins margins = edit.textMargins();
    // The frame takes its width at the top and at the bottom, e.g. a 2 px frame removes 4 px from
    // the height.
    const int frame = edit.hasFrame() ? 2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                      nullptr, &edit)
                                      : 0;
    Check(clipped, edit, QStringLiteral("(text height)"), metrics.height(),
          edit.contentsRect().height() - margins.top() - margins.bottom() - frame);
}

void CheckWidget(std::vector<ClippedText>& clipped, QWidget& widget) {
    // A widget never given a size has no room to compare against and would report every caption.
    if (widget.width() <= 0 || widget.height() <= 0)
        return;
    // Kept apart from the class chain below, so a control that also paints captions gets both
    // checks.
    if (const auto* painter = dynamic_cast<const PaintsCaptions*>(&widget))
        CheckPaintedCaptions(clipped, widget, *painter);
    if (auto* label = qobject_cast<QLabel*>(&widget))
        CheckLabel(clipped, *label);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        CheckButton(clipped, *button);
    else if (auto* group = qobject_cast<QGroupBox*>(&widget))
        CheckGroupBox(clipped, *group);
    else if (auto* combo = qobject_cast<QComboBox*>(&widget))
        CheckComboBox(clipped, *combo);
    else if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        CheckLineEdit(clipped, *edit);
}

} // namespace

std::vector<ClippedText> FindClippedTexts(QWidget& window) {
    // Polishing applies style and font first, so the metrics match what will be drawn.
    window.ensurePolished();
    std::vector<ClippedText> clipped;
    CheckWidget(clipped, window);
    // findChildren is recursive, so nested and hidden controls are checked as well.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // A combo box's own line edit is measured with the combo box.
        if (qobject_cast<QComboBox*>(child->parentWidget()) != nullptr)
            continue;
        child->ensurePolished();
        CheckWidget(clipped, *child);
    }
    return clipped;
}

// Gives a line like "Dialog/okButton: "OK" needs 40 px, has 32 px" per entry, and an empty string
// for an empty list.
QString DescribeClippedTexts(const std::vector<ClippedText>& clipped) {
    QString description;
    for (const ClippedText& text : clipped)
        description += QStringLiteral("%1: \"%2\" needs %3 px, has %4 px\n")
                           .arg(text.Widget, text.Text)
                           .arg(text.Needed)
                           .arg(text.Available);
    return description;
}

} // namespace vm::test

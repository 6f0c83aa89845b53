/*
 * Builds a fixed-size modal dialog in which the user picks a subject from a combo box and may type
 * another name to export it under. Geometry is given in twips and converted to pixels. The Select
 * button stays disabled until a subject is picked. Pressing it records the combo index in m_choice
 * and accepts. ChooseExportSubject reads Choice and ExportName after exec returns, so closing the
 * dialog any other way leaves Choice at -1.
 */
#include "sharing/subject_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/app_state.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {} // namespace

SubjectChooser::SubjectChooser(const std::vector<SubjectRecord>& subjects, QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)), m_subjects(subjects) {
    setObjectName(QStringLiteral("SubjChooseF"));
    setWindowTitle(QStringLiteral("Select Subject To Export"));
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(4080), TwipsToPixels(1455));

    auto* label =
        new QLabel(QStringLiteral("Please select the subject you would like to export."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(TwipsRect(60, 60, 3975, 255));

    m_subjectCombo = new QComboBox(this);
    m_subjectCombo->setObjectName(QStringLiteral("SubjList"));
    m_subjectCombo->setGeometry(TwipsRect(60, 360, 3975, 315));
    for (const SubjectRecord& subject : m_subjects)
        m_subjectCombo->addItem(QString::fromStdString(subject.Name));
    // No subject is preselected, so the user must pick one before Select is enabled. This is set
    // before the connect below, so no handler runs for it.
    m_subjectCombo->setCurrentIndex(-1);

    m_changeNameCheck = new QCheckBox(QStringLiteral("Change name of subject to"), this);
    m_changeNameCheck->setObjectName(QStringLiteral("ChNameChk"));
    // 45 twips wider than laid out, up to the name box, for the caption in Liberation Sans.
    m_changeNameCheck->setGeometry(TwipsRect(60, 720, 2280, 255));

    m_newNameEdit = new QLineEdit(this);
    m_newNameEdit->setObjectName(QStringLiteral("ChNameTxt"));
    m_newNameEdit->setGeometry(TwipsRect(2340, 690, 1680, 285));

    m_selectButton = new QPushButton(QStringLiteral("Select"), this);
    m_selectButton->setObjectName(QStringLiteral("SelectBut"));
    m_selectButton->setGeometry(TwipsRect(60, 1080, 3975, 315));
    m_selectButton->setDefault(true);
    m_selectButton->setEnabled(false);

    connect(m_subjectCombo, &QComboBox::currentIndexChanged, this,
            &SubjectChooser::SubjectComboChanged);
    connect(m_newNameEdit, &QLineEdit::textChanged, this, &SubjectChooser::NewNameEditChanged);
    connect(m_selectButton, &QPushButton::clicked, this, &SubjectChooser::SelectButtonClicked);

    CentreOnScreen(*this, ScreenArea::Whole);
}

QString SubjectChooser::ExportName() const {
    // The subject's own name wins unless the box is ticked or nothing was chosen. For example,
    // Maths chosen with the box unticked gives "Maths"; the box ticked with an empty edit gives "
    // ".
    if (!m_changeNameCheck->isChecked() && m_choice != -1)
        return QString::fromStdString(m_subjects[static_cast<std::size_t>(m_choice)].Name);
    if (!m_newNameEdit->text().isEmpty())
        return m_newNameEdit->text();
    return QStringLiteral(" ");
}

void SubjectChooser::SubjectComboChanged(int index) {
    // This only ever enables: a later index of -1 does not turn the button off again.
    if (index >= 0)
        m_selectButton->setEnabled(true);
}

void SubjectChooser::NewNameEditChanged(const QString& text) {
    // Typing ticks the box and clearing the text unticks it, so the tick follows whether a new
    // name exists. The user may still untick it by hand and keep the typed text unused.
    m_changeNameCheck->setChecked(!text.isEmpty());
}

void SubjectChooser::SelectButtonClicked() {
    const int index = m_subjectCombo->currentIndex();
    // With no selection m_choice stays -1 and the dialog stays open.
    if (index < 0)
        return;
    m_choice = index;
    accept();
}

ExportChoice ChooseExportSubject(const AppState& state, QWidget* owner) {
    // The dialog keeps its own copy of the list, so the returned index refers to SubjectList as it
    // was when the dialog was shown.
    SubjectChooser window(state.SubjectList, owner);
    window.exec();
    return {window.Choice(), window.ExportName()};
}

} // namespace vm

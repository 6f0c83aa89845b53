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

    m_subjList = new QComboBox(this);
    m_subjList->setObjectName(QStringLiteral("SubjList"));
    m_subjList->setGeometry(TwipsRect(60, 360, 3975, 315));
    for (const SubjectRecord& subject : m_subjects)
        m_subjList->addItem(QString::fromStdString(subject.Name));
    m_subjList->setCurrentIndex(-1);

    m_chNameChk = new QCheckBox(QStringLiteral("Change name of subject to"), this);
    m_chNameChk->setObjectName(QStringLiteral("ChNameChk"));
    // 45 twips wider than laid out, up to the name box, for the caption in Liberation Sans.
    m_chNameChk->setGeometry(TwipsRect(60, 720, 2280, 255));

    m_chNameTxt = new QLineEdit(this);
    m_chNameTxt->setObjectName(QStringLiteral("ChNameTxt"));
    m_chNameTxt->setGeometry(TwipsRect(2340, 690, 1680, 285));

    m_selectBut = new QPushButton(QStringLiteral("Select"), this);
    m_selectBut->setObjectName(QStringLiteral("SelectBut"));
    m_selectBut->setGeometry(TwipsRect(60, 1080, 3975, 315));
    m_selectBut->setDefault(true);
    m_selectBut->setEnabled(false);

    connect(m_subjList, &QComboBox::currentIndexChanged, this, &SubjectChooser::SelectionChanged);
    connect(m_chNameTxt, &QLineEdit::textChanged, this, &SubjectChooser::NameEdited);
    connect(m_selectBut, &QPushButton::clicked, this, &SubjectChooser::SelectClicked);

    CentreOnScreen(*this, ScreenArea::Whole);
}

QString SubjectChooser::ExportName() const {
    if (!m_chNameChk->isChecked() && m_choice != -1)
        return QString::fromStdString(m_subjects[static_cast<std::size_t>(m_choice)].Name);
    if (!m_chNameTxt->text().isEmpty())
        return m_chNameTxt->text();
    return QStringLiteral(" ");
}

void SubjectChooser::SelectionChanged(int index) {
    if (index >= 0)
        m_selectBut->setEnabled(true);
}

void SubjectChooser::NameEdited(const QString& text) {
    m_chNameChk->setChecked(!text.isEmpty());
}

void SubjectChooser::SelectClicked() {
    const int index = m_subjList->currentIndex();
    if (index < 0)
        return;
    m_choice = index;
    accept();
}

ExportChoice ChooseExportSubject(const AppState& state, QWidget* owner) {
    SubjectChooser window(state.SubjectList, owner);
    window.exec();
    return {window.Choice(), window.ExportName()};
}

} // namespace vm

#include "dialogs/subject_manager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "dialogs/editing_context.h"
#include "dialogs/subject_actions.h"
#include "dialogs/subject_editor.h"
#include "dialogs/subject_rules.h"
#include "dialogs/subject_widgets.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {} // namespace

SubjectManager::SubjectManager(EditingContext& context, QWidget* parent)
    : QDialog(parent != nullptr ? parent : context.Owner, FixedDialogFlags(DialogBox::CloseBox)),
      m_context(context) {
    setObjectName(QStringLiteral("Subject_Manage"));
    setWindowTitle(QStringLiteral("Manage Subjects"));
    setModal(true);
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(3300), TwipsToPixels(825));

    m_subjCmb = new QComboBox(this);
    m_subjCmb->setObjectName(QStringLiteral("SubjCmb"));
    m_subjCmb->setGeometry(TwipsRect(60, 60, 1875, 315));

    m_colourPrev = new FilledShape(this);
    m_colourPrev->setObjectName(QStringLiteral("ColourPrev"));
    m_colourPrev->setGeometry(TwipsRect(1980, 75, 1275, 285));

    m_editBut = new QPushButton(QStringLiteral("Edit"), this);
    m_editBut->setObjectName(QStringLiteral("EditBut"));
    m_editBut->setGeometry(TwipsRect(60, 420, 1035, 315));
    connect(m_editBut, &QPushButton::clicked, this, &SubjectManager::EditClicked);

    m_delBut = new QPushButton(QStringLiteral("Delete"), this);
    m_delBut->setObjectName(QStringLiteral("DelBut"));
    m_delBut->setGeometry(TwipsRect(1200, 420, 1035, 315));
    connect(m_delBut, &QPushButton::clicked, this, &SubjectManager::DeleteClicked);

    m_visiCheck = new QCheckBox(QStringLiteral("Visible"), this);
    m_visiCheck->setObjectName(QStringLiteral("VisiCheck"));
    m_visiCheck->setGeometry(TwipsRect(2340, 480, 855, 195));
    // Only the user's click stores a value; the monitor's own setting would store the same.
    connect(m_visiCheck, &QCheckBox::clicked, this, &SubjectManager::VisibilityClicked);

    m_cmbMonitor = new QTimer(this);
    m_cmbMonitor->setObjectName(QStringLiteral("CmbMonitor"));
    m_cmbMonitor->setInterval(CmbMonitorInterval);
    connect(m_cmbMonitor, &QTimer::timeout, this, &SubjectManager::MonitorTick);

    CentreOnScreen(*this, ScreenArea::Available);
}

bool SubjectManager::Open() {
    const AppState& state = m_context.State;
    if (state.SubjectList.empty()) {
        if (m_context.ShowMessage)
            m_context.ShowMessage(NoSubjectsText, InfoLevel::Normal);
        return false;
    }
    m_subjCmb->clear();
    for (const SubjectRecord& subject : state.SubjectList)
        m_subjCmb->addItem(QString::fromStdString(subject.Name));
    m_subjCmb->setCurrentIndex(0);
    ShowSelection(0);
    return true;
}

void SubjectManager::MonitorTick() {
    ShowSelection(m_subjCmb->currentIndex());
}

void SubjectManager::ShowSelection(int index) {
    m_colourPrev->SetColour(SubjectColourAt(m_context.State, index));
    m_visiCheck->setChecked(!SubjectHiddenAt(m_context.State, index));
}

void SubjectManager::VisibilityClicked(bool checked) {
    if (!SetSubjectHidden(m_context.State, m_subjCmb->currentIndex(), !checked) &&
        m_context.ShowMessage) {
        m_context.ShowMessage(VisibilityErrorText(SubjectIndexError), InfoLevel::Normal);
    }
}

void SubjectManager::EditClicked() {
    const int index = m_subjCmb->currentIndex();
    if (!IsSubjectIndex(m_context.State, index))
        return;
    EditSubject(m_context, index, this);
    if (IsSubjectIndex(m_context.State, index)) {
        m_subjCmb->setItemText(index,
                               QString::fromStdString(GetSubject(m_context.State, index).Name));
    }
    ShowSelection(index);
}

void SubjectManager::DeleteClicked() {
    DeleteSubject(m_context, m_subjCmb->currentIndex(), true, [this] { hide(); });
}

void SubjectManager::reject() {
    CloseAndRefresh();
}

// The program keeps the manager for its whole run: its monitor runs only while it is shown,
// so that the hidden manager does not wake the program three times a second.
void SubjectManager::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_cmbMonitor->start();
}

void SubjectManager::hideEvent(QHideEvent* event) {
    m_cmbMonitor->stop();
    QDialog::hideEvent(event);
}

void SubjectManager::closeEvent(QCloseEvent* event) {
    event->ignore();
    CloseAndRefresh();
}

void SubjectManager::CloseAndRefresh() {
    hide();
    QCoreApplication::processEvents();
    // Visibility and colour changes show only now.
    if (m_context.RefreshDisplay)
        m_context.RefreshDisplay();
}

void ManageSubjects(SubjectManager& manager) {
    if (manager.Open())
        manager.exec();
}

} // namespace vm

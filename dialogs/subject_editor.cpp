/*
 * Edit Subject dialog and the EditSubject routine that runs it. The subject's name and colour are
 * loaded, and Done runs the name check. After an accepted dialog, FinishEditSubject stores the
 * result, provided the index still names the same subject.
 */
#include "dialogs/subject_editor.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/editing_context.h"
#include "dialogs/subject_actions.h"
#include "dialogs/subject_rules.h"

namespace vm {

SubjectEditor::SubjectEditor(QWidget* parent)
    : SubjectDialog(QStringLiteral("SubjectEditor"), QStringLiteral("Edit Subject"), false,
                    parent) {
    connect(DoneButton(), &QPushButton::clicked, this, &SubjectEditor::DoneButtonClicked);
}

void SubjectEditor::DoneButtonClicked() {
    // With no check set, Done always accepts.
    if (m_acceptName && !m_acceptName(TypedName())) {
        NameBox()->setFocus();
        return;
    }
    accept();
}

void SubjectEditor::LoadSubject(const std::string& name, Colour colour) {
    NameBox()->setText(QString::fromStdString(name));
    SetSliderColour(colour);
    // A colour not on the palette opens the custom page with the sliders already set.
    ShowPalette(DrawPalette(colour) ? PalettePage : CustomPage);
}

void EditSubject(EditingContext& context, int index, QWidget* parent) {
    if (!IsSubjectIndex(context.State, index))
        return;
    // A copy, so the name from before editing can be compared after the dialog closes.
    const SubjectRecord subject = GetSubject(context.State, index);
    SubjectEditor editor(parent);
    editor.LoadSubject(subject.Name, subject.Colour);
    // Passing index lets the subject keep its own name.
    editor.SetNameCheck([&context, index](const std::string& typed) {
        return AcceptSubjectName(context, typed, index);
    });
    // Escape and closing the window leave without saving.
    if (editor.exec() != QDialog::Accepted)
        return;
    // A backup synchronisation may have reloaded the store meanwhile; never write the edit
    // over another subject.
    if (GetSubject(context.State, index).Name != subject.Name)
        return;
    FinishEditSubject(context, index, editor.TypedName(), editor.ChosenColour());
}

} // namespace vm

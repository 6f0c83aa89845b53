/*
 * Create Subject dialog: Done checks the typed name against all subjects, then adds and saves the
 * new subject and closes. A refused name keeps the dialog open with the name box focused.
 */
#include "dialogs/subject_creator.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/editing_context.h"
#include "dialogs/subject_actions.h"

namespace vm {

SubjectCreator::SubjectCreator(EditingContext& context, QWidget* parent)
    : SubjectDialog(QStringLiteral("SubjectCreator"), QStringLiteral("Create Subject"), true,
                    parent),
      m_context(context) {
    DrawPalette(Colour::FromStored(-1)); // a value no square has: none is framed
    connect(DoneButton(), &QPushButton::clicked, this, &SubjectCreator::DoneButtonClicked);
}

void SubjectCreator::DoneButtonClicked() {
    if (!AcceptSubjectName(m_context, TypedName(), -1)) {
        NameBox()->setFocus();
        return;
    }
    CreateSubject(m_context, TypedName(), ChosenColour());
    accept();
}

void ShowSubjectCreator(EditingContext& context, QWidget* parent) {
    // Without a parent, the dialog is owned by context.Owner.
    SubjectCreator creator(context, parent != nullptr ? parent : context.Owner);
    creator.exec();
}

} // namespace vm

#pragma once

#include "dialogs/subject_dialog.h"

namespace vm {

struct EditingContext;

// "Create Subject": Done adds the subject, Cancel stores nothing.
class SubjectCreator final : public SubjectDialog {
    Q_OBJECT
public:
    explicit SubjectCreator(EditingContext& context, QWidget* parent = nullptr);

private:
    void DoneButtonClicked();

    EditingContext& m_context;
};

// The menu bar's "Add Subject": shows the creator modally.
void ShowSubjectCreator(EditingContext& context, QWidget* parent = nullptr);

} // namespace vm

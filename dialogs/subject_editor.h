#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/subject_dialog.h"

namespace vm {

struct EditingContext;

// "Edit Subject": Done only hides it; EditSubject stores the result. It has no Cancel
// button; Escape and the window manager's close leave it without storing anything.
class SubjectEditor final : public SubjectDialog {
    Q_OBJECT
public:
    explicit SubjectEditor(QWidget* parent = nullptr);

    // Done asks check first and stays open when it refuses the typed name.
    void SetNameCheck(std::function<bool(const std::string& typed)> check) {
        m_acceptName = std::move(check);
    }

    // Fills the name and the colour of a subject: the palette page when the colour is a
    // palette colour (with its square framed), else the custom page.
    void LoadSubject(const std::string& name, Colour colour);

private:
    void DoneButtonClicked();

    std::function<bool(const std::string& typed)> m_acceptName;
};

// Opens the editor modally for SubjectList entry index and stores the result (the subject
// manager's Edit). Nothing happens for an index that names no subject.
void EditSubject(EditingContext& context, int index, QWidget* parent = nullptr);

} // namespace vm

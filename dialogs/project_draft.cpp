/*
 * Saves what is typed into the project dialog as a small JSON draft in the data folder, and at the
 * next start offers it back and reopens the dialog with it. DraftOf and FillFromDraft read and
 * write the dialog's boxes by their object names, so a box the dialog lacks is skipped.
 * SaveProjectDraft and LoadProjectDraft turn a ProjectDraft into the file and back.
 * OfferProjectDraft asks the user, always deletes the file, and hands a wanted draft to
 * OpenProjectDraft. OpenProjectDraft opens the dialog through ProjectEditing and finishes it later
 * from the event loop.
 */
#include "dialogs/project_draft.h"

#include "core/files/posix_file.h"
#include "core/store/data_files.h"
#include "dialogs/project_dialog.h"
#include "platform/prompt_service.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace vm {

namespace {

// Largest draft file LoadProjectDraft will read (1 MiB); anything larger is treated as no draft.
constexpr std::uintmax_t MaxDraftBytes = 1024 * 1024;
const char* const DraftFileName = "Project draft.json";

// Looks the box up by object name among the dialog's children; null when no child of that type has
// the name.
template <typename Box> Box* BoxOf(const ProjectDialog& dialog, const char* name) {
    return dialog.findChild<Box*>(QString::fromLatin1(name));
}

} // namespace

std::filesystem::path ProjectDraftFile(const std::filesystem::path& dataFolder) {
    return dataFolder / DraftFileName;
}

// A box that cannot be found leaves the draft's default for that field (empty text, or -1 for a
// list index).
ProjectDraft DraftOf(const ProjectDialog& dialog, std::int32_t projectID) {
    ProjectDraft draft;
    draft.ProjectID = projectID;
    if (const auto* box = BoxOf<QLineEdit>(dialog, "PNameTxt"))
        draft.Title = box->text();
    if (const auto* box = BoxOf<QComboBox>(dialog, "SubjectCmb"))
        draft.Subject = box->currentText();
    if (const auto* box = BoxOf<QLineEdit>(dialog, "DueTxt"))
        draft.Due = box->text();
    if (const auto* box = BoxOf<QLineEdit>(dialog, "WeightTxt"))
        draft.Weighting = box->text();
    if (const auto* box = BoxOf<QComboBox>(dialog, "ClassCmb"))
        draft.Class = box->currentIndex();
    if (const auto* box = BoxOf<QComboBox>(dialog, "RecurCmb"))
        draft.Recurrence = box->currentIndex();
    if (const auto* box = BoxOf<QPlainTextEdit>(dialog, "NotesTxt"))
        draft.Notes = box->toPlainText();
    return draft;
}

// Each box is filled only when it is found, so the draft can be applied to a dialog missing some
// of them.
void FillFromDraft(ProjectDialog& dialog, const ProjectDraft& draft) {
    if (auto* box = BoxOf<QLineEdit>(dialog, "PNameTxt"))
        box->setText(draft.Title);
    if (auto* box = BoxOf<QComboBox>(dialog, "SubjectCmb"))
        box->setEditText(draft.Subject);
    if (auto* box = BoxOf<QLineEdit>(dialog, "DueTxt"))
        box->setText(draft.Due);
    if (auto* box = BoxOf<QLineEdit>(dialog, "WeightTxt"))
        box->setText(draft.Weighting);
    // The index is checked only against the upper end; -1 (no choice, the default) still passes
    // and leaves the combo with no current item.
    if (auto* box = BoxOf<QComboBox>(dialog, "ClassCmb"); box && draft.Class < box->count())
        box->setCurrentIndex(draft.Class);
    if (auto* box = BoxOf<QComboBox>(dialog, "RecurCmb"); box && draft.Recurrence < box->count())
        box->setCurrentIndex(draft.Recurrence);
    if (auto* box = BoxOf<QPlainTextEdit>(dialog, "NotesTxt"))
        box->setPlainText(draft.Notes);
}

// Returns nothing on success, else the error of the failing step; the draft file in place is
// replaced only by a complete new one.
std::optional<FileError> SaveProjectDraft(const std::filesystem::path& dataFolder,
                                          const ProjectDraft& draft) {
    QJsonObject object;
    object[QStringLiteral("project")] = draft.ProjectID;
    object[QStringLiteral("title")] = draft.Title;
    object[QStringLiteral("subject")] = draft.Subject;
    object[QStringLiteral("due")] = draft.Due;
    object[QStringLiteral("weighting")] = draft.Weighting;
    object[QStringLiteral("class")] = draft.Class;
    object[QStringLiteral("recurrence")] = draft.Recurrence;
    object[QStringLiteral("notes")] = draft.Notes;
    const QByteArray bytes = QJsonDocument(object).toJson();

    // The temporary file is made in the data folder itself, so the rename below stays within one
    // folder.
    TemporaryFile file(dataFolder, DraftFileName);
    if (!file.IsOpen())
        return FileErrorFromErrno(errno);
    if (const int error =
            WriteAll(file.Get(),
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return FileErrorFromErrno(error);
    // Finish's non-zero result is an errno value, like WriteAll's.
    if (const int error = file.Finish())
        return FileErrorFromErrno(error);
    // After Release the temporary file is no longer this object's to clean up, so a failed rename
    // must remove it here.
    const std::filesystem::path written = file.Release();
    std::error_code renamed;
    std::filesystem::rename(written, ProjectDraftFile(dataFolder), renamed);
    if (renamed) {
        std::filesystem::remove(written, renamed);
        // The rename's own error code is not passed on; any rename failure is reported as EIO.
        return FileErrorFromErrno(EIO);
    }
    SyncFolder(dataFolder);
    return std::nullopt;
}

// A missing, oversized or unreadable file, and JSON whose top level is not an object, all give
// nothing.
std::optional<ProjectDraft> LoadProjectDraft(const std::filesystem::path& dataFolder) {
    const auto bytes = ReadFileBounded(ProjectDraftFile(dataFolder), MaxDraftBytes);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    ProjectDraft draft;
    // Missing keys fall back to 0 for the project, empty text, and -1 for the two list indexes,
    // matching a fresh ProjectDraft.
    draft.ProjectID = object[QStringLiteral("project")].toInt();
    draft.Title = object[QStringLiteral("title")].toString();
    draft.Subject = object[QStringLiteral("subject")].toString();
    draft.Due = object[QStringLiteral("due")].toString();
    draft.Weighting = object[QStringLiteral("weighting")].toString();
    draft.Class = object[QStringLiteral("class")].toInt(-1);
    draft.Recurrence = object[QStringLiteral("recurrence")].toInt(-1);
    draft.Notes = object[QStringLiteral("notes")].toString();
    return draft;
}

std::optional<ProjectDraft> OfferProjectDraft(const std::filesystem::path& dataFolder,
                                              PromptService& prompts) {
    std::error_code error;
    // An error while checking counts as no draft.
    if (!std::filesystem::exists(ProjectDraftFile(dataFolder), error))
        return std::nullopt;
    // A draft that cannot be read is not offered, but it still reaches the removal below, so a
    // broken file is not found again at every start.
    const std::optional<ProjectDraft> draft = LoadProjectDraft(dataFolder);
    bool wanted = false;
    if (draft) {
        const QString title =
            draft->Title.trimmed().isEmpty()
                ? QStringLiteral("a new project")
                : QStringLiteral("\"") + draft->Title.trimmed() + QStringLiteral("\"");
        wanted = prompts.AskYesNo(
            QStringLiteral("Vellumark was ended while you were typing in the project dialog (") +
                title + QStringLiteral("). Would you like to get back what you typed?"),
            QStringLiteral("Unsaved Project"), MessageIcon::Question);
    }
    // The file goes whether the answer is Yes or No, so a draft is offered at most once.
    std::filesystem::remove(ProjectDraftFile(dataFolder), error);
    if (!wanted)
        return std::nullopt;
    return draft;
}

// A ProjectID of 0 or below, or one no longer in the state, opens the dialog as a new project.
void OpenProjectDraft(ProjectEditing& editing, const AppState& state, const ProjectDraft& draft) {
    const std::int32_t index = draft.ProjectID > 0 ? FindProjectByID(state, draft.ProjectID) : -1;
    const bool edit = index >= 0;
    // When opening fails nothing has been started, so there is nothing to finish.
    const bool opened = edit ? editing.OpenEditProject(index, 1) : editing.OpenAddProject();
    if (!opened)
        return;
    // Captures editing by reference, so editing must outlive the dialog's Hidden signal and the
    // queued call below.
    auto finish = [&editing, edit] {
        if (edit)
            editing.FinishEditProject();
        else
            editing.FinishAddProject();
    };
    ProjectDialog* dialog = editing.Dialog();
    // Opened but no dialog to fill: the opening is finished at once so it is not left half done.
    if (dialog == nullptr) {
        finish();
        return;
    }
    FillFromDraft(*dialog, draft);
    // No wait here: the dialog is finished once hidden, from the event loop, since finishing
    // deletes it. Its owner (the menu bar) outlives it; without one the application does.
    QObject* context = dialog->parentWidget();
    if (context == nullptr)
        context = QCoreApplication::instance();
    // Using context as the receiver drops both the connection and the queued finish if context is
    // destroyed first.
    QObject::connect(dialog, &ProjectDialog::Hidden, context,
                     [context, finish] { QTimer::singleShot(0, context, finish); });
}

} // namespace vm

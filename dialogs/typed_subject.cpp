/*
 * Resolves a subject name typed for a project against the subject list: exact match, a difference
 * of letter case only, the beginning of one subject, or a near spelling within a small typing
 * distance; it asks through the prompt service before adding a new subject. MatchTypedSubject only
 * classifies and changes nothing; ConfirmTypedSubject acts on its result, asking yes/no questions
 * and calling CreateSubject only when the user agrees to a new subject. Names are compared in
 * stored form and case-folded. NewSubjectColour picks the colour such a new subject receives.
 */
#include "dialogs/typed_subject.h"

#include "dialogs/editing_context.h"
#include "dialogs/subject_actions.h"
#include "dialogs/subject_palette.h"
#include "dialogs/subject_rules.h"
#include "platform/prompt_service.h"

#include <QStringView>
#include <algorithm>
#include <optional>

namespace vm {

namespace {

QString Folded(const QString& text) {
    // Trimming before folding makes " Maths " and "maths" the same key.
    return text.trimmed().toCaseFolded();
}

// Letters typed wrong, left out, added or two neighbours swapped.
qsizetype TypingDistance(QStringView a, QStringView b) {
    // Counts one edit for each wrong, missing or extra letter and one for two swapped neighbours;
    // d(i, j) is the cost of turning the first i letters of a into the first j of b, so "mtahs"
    // against "maths" is 1.
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<std::vector<qsizetype>> d(static_cast<std::size_t>(n + 1),
                                          std::vector<qsizetype>(static_cast<std::size_t>(m + 1)));
    auto at = [&d](qsizetype i, qsizetype j) -> qsizetype& {
        return d[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    };
    // Turning i letters into none costs i deletions, and the reverse j insertions.
    for (qsizetype i = 0; i <= n; ++i)
        at(i, 0) = i;
    for (qsizetype j = 0; j <= m; ++j)
        at(0, j) = j;
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // The swap case: "ab" against "ba" costs 1 instead of two substitutions.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(n, m);
}

// The one subject that fits best; nothing when none fits or two fit equally well.
template <typename Score>
std::optional<std::string> Best(const std::vector<SubjectRecord>& subjects, Score score) {
    std::optional<std::string> best;
    // -1 marks that no subject has scored yet; the scores passed in are never negative.
    qsizetype bestScore = -1;
    bool tied = false;
    for (const auto& subject : subjects) {
        const auto value = score(Folded(QString::fromStdString(subject.Name)));
        if (!value)
            continue;
        // A strictly better score clears an earlier tie, so two equally poor candidates do not
        // block a better one found later.
        if (bestScore < 0 || *value < bestScore) {
            best = subject.Name;
            bestScore = *value;
            tied = false;
        } else if (*value == bestScore) {
            tied = true;
        }
    }
    // A tie at the best score makes the typing ambiguous, so no subject is suggested.
    if (tied)
        return std::nullopt;
    return best;
}

} // namespace

SubjectMatch MatchTypedSubject(const std::vector<SubjectRecord>& subjects, const QString& typed) {
    // The typed text is escaped like a stored name first, so a typed double quote can match the
    // two apostrophes stored in its place.
    const QString stored = QString::fromStdString(StoredSubjectName(typed.toStdString()));
    const QString key = Folded(stored);
    if (key.isEmpty())
        return {SubjectMatch::Kind::Empty, {}};
    for (const auto& subject : subjects) {
        // Exact means case-sensitive, untrimmed equality with the stored form.
        if (QString::fromStdString(subject.Name) == stored)
            return {SubjectMatch::Kind::Exact, subject.Name};
    }
    for (const auto& subject : subjects) {
        // Equal after trimming and folding: "maths" meets "Maths" and returns the list's spelling.
        if (Folded(QString::fromStdString(subject.Name)) == key)
            return {SubjectMatch::Kind::Spelled, subject.Name};
    }
    // Beginnings need at least 3 letters; "his" gives "History" when it begins only that subject,
    // but if it began two the tie yields nothing and typing distance is tried next.
    if (key.size() >= 3) {
        const auto begun = Best(subjects, [&key](const QString& name) -> std::optional<qsizetype> {
            if (!name.startsWith(key))
                return std::nullopt;
            return 0;
        });
        if (begun)
            return {SubjectMatch::Kind::Near, *begun};
    }
    // The allowed distance grows with length: 1 or 2 letters must match exactly, 3 to 6 allow 1,
    // longer keys allow 2; "geografy" (8 letters) reaches "geography" at distance 2.
    const qsizetype allowed = key.size() <= 2 ? 0 : key.size() <= 6 ? 1 : 2;
    const auto nearest = Best(subjects, [&](const QString& name) -> std::optional<qsizetype> {
        const qsizetype distance = TypingDistance(key, name);
        if (distance > allowed)
            return std::nullopt;
        return distance;
    });
    if (nearest)
        return {SubjectMatch::Kind::Near, *nearest};
    return {SubjectMatch::Kind::Unknown, {}};
}

Colour NewSubjectColour(const std::vector<SubjectRecord>& subjects) {
    // Rows of middle brightness first: they read well under a bar's white title.
    for (const int row : {3, 2, 4, 1, 5}) {
        // Columns run left to right within a row, so the first unused colour found is taken.
        for (int column = 0; column < PaletteColumns; ++column) {
            const Colour colour = PaletteColour(column, row);
            const bool used = std::any_of(subjects.begin(), subjects.end(),
                                          [colour](const auto& s) { return s.Colour == colour; });
            if (!used)
                return colour;
        }
    }
    // When every colour of these rows is in use, the first middle-row colour is reused; rows 0 and
    // 6 are never offered.
    return PaletteColour(0, 3);
}

QString ConfirmTypedSubject(EditingContext& context, const QString& typed) {
    const SubjectMatch match = MatchTypedSubject(context.State.SubjectList, typed);
    switch (match.Match) {
    case SubjectMatch::Kind::Empty:
    case SubjectMatch::Kind::Exact:
        // Returned unchanged, with the typed blanks and quotes.
        return typed;
    case SubjectMatch::Kind::Spelled:
        // The list's spelling is returned so the project takes the existing subject's letter case.
        return QString::fromStdString(match.Name);
    case SubjectMatch::Kind::Near:
    case SubjectMatch::Kind::Unknown:
        break;
    }
    // The name shown in the questions and used for a new subject is the stored, trimmed form.
    const QString shown = QString::fromStdString(StoredSubjectName(typed.toStdString())).trimmed();
    const QString missing =
        QStringLiteral("There is no subject called \u201C") + shown + QStringLiteral("\u201D.");
    if (match.Match == SubjectMatch::Kind::Near) {
        const QString name = QString::fromStdString(match.Name);
        // Yes takes the suggested subject; No goes on to offer the typed name as a new subject.
        if (context.Prompts.AskYesNo(missing + QStringLiteral(" Did you mean ") + name +
                                         QStringLiteral("?"),
                                     QStringLiteral("Subject"), MessageIcon::Question))
            return name;
    }
    // Declining leaves the typed text as it was, although no subject of that name is in the list.
    if (!context.Prompts.AskYesNo(
            missing + QStringLiteral(" Would you like to add it as a new subject? You can change "
                                     "its colour later with Manage Subjects."),
            QStringLiteral("New Subject"), MessageIcon::Question))
        return typed;
    // The new subject gets the first palette colour of the middle rows that no subject uses yet.
    CreateSubject(context, shown.toStdString(), NewSubjectColour(context.State.SubjectList));
    return shown;
}

} // namespace vm

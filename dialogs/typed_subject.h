#pragma once

#include "core/store/records.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace vm {

struct EditingContext;

// What a subject typed into the project dialog names.
struct SubjectMatch {
    enum class Kind {
        Empty,   // nothing typed
        Exact,   // a subject's name as it stands
        Spelled, // a subject's name in other letter case or with blanks around it
        Near,    // no subject, but one whose name it nearly is or begins
        Unknown, // no subject and none near
    };
    Kind Match = Kind::Empty;
    std::string Name; // the subject's name for Spelled and Near
};

// A near subject is one whose name the typed text begins (three letters at least: "Bio"
// for Biology), else the one nearest by letters typed wrong, left out, added or swapped,
// at most one in a name of up to six letters and two in a longer one ("Histroy"). Letter
// case does not count. When two subjects are equally near, neither is offered.
SubjectMatch MatchTypedSubject(const std::vector<SubjectRecord>& subjects, const QString& typed);

// A colour for a subject made on the way: the first palette colour of middle brightness
// that no subject has yet.
Colour NewSubjectColour(const std::vector<SubjectRecord>& subjects);

// The subject the project dialog stores for the typed text. A subject named in other letter
// case is taken as it is spelled in the list. For a near subject the user is asked "Did you
// mean ...?"; for an unknown one (or after No), whether to add it as a new subject, which
// is then created with NewSubjectColour and saved. After No the text is stored as typed.
QString ConfirmTypedSubject(EditingContext& context, const QString& typed);

} // namespace vm

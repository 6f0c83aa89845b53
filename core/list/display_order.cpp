/*
 * Works out how many days each project has to go and builds the list's display order as indices
 * into ProjectList, most urgent first. ComputeDaysToGo first advances recurring projects past
 * today and then writes DaysToGo for the projects of visible subjects. BuildDisplayOrder only
 * reads those DaysToGo values, so it gives a current order only after ComputeDaysToGo has run.
 * RefreshDisplayOrder runs the two in that order over the whole list, and the result is left in
 * state.DisplayOrder and state.DisplayCount.
 */
#include "core/list/display_order.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "core/store/recurrence.h"

namespace vm {

namespace {

bool SubjectHidden(const StoreState& state, const std::string& subject) {
    return FindSubject(state, subject).Hidden;
}

// Measured in 64 bits and clamped to the int32 range; for example, from 100 to 90 gives -10.
std::int32_t DaysBetween(std::int32_t from, std::int32_t to) {
    // Dates read from a damaged file may be far apart; keep the difference in range.
    const std::int64_t days = static_cast<std::int64_t>(to) - from;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        days, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void ComputeDaysToGo(StoreState& state, std::int32_t& reference, std::int32_t& latest,
                     std::int32_t& earliest, std::int32_t today) {
    // The reference is a reference parameter, so the caller gets today back in place of the 0.
    if (reference == 0)
        reference = today;
    // Due dates move before they are measured, so DaysToGo counts from the advanced dates.
    AdvanceRecurringProjects(state.ProjectList, today);
    // Both start at 0, so latest is never below 0 and earliest never above 0, even when every
    // project lies in the future.
    latest = 0;
    earliest = 0;
    // Checked once so that subjects are looked up per project only when some subject is hidden.
    const bool anyHidden = AnySubjectHidden(state);
    for (ProjectRecord& project : state.ProjectList) {
        // A project of a hidden subject keeps whatever DaysToGo it held before.
        if (anyHidden && SubjectHidden(state, project.Subject))
            continue;
        project.DaysToGo = DaysBetween(reference, project.DueDate);
        // Delivered projects still get a DaysToGo but do not widen the range.
        if (project.Class != ProjectClass::Delivered) {
            latest = std::max(latest, project.DaysToGo);
            earliest = std::min(earliest, project.DaysToGo);
        }
    }
}

void ComputeDaysToGo(StoreState& state, std::int32_t& reference, std::int32_t& latest,
                     std::int32_t& earliest) {
    ComputeDaysToGo(state, reference, latest, earliest, TodayDayNumber());
}

std::int32_t RefreshDisplayOrder(StoreState& state, std::int32_t today) {
    std::int32_t reference = 0, latest = 0, earliest = 0;
    ComputeDaysToGo(state, reference, latest, earliest, today);
    // An empty list passes -1, which gives an empty order and a return of -1.
    return BuildDisplayOrder(state, static_cast<std::int32_t>(state.ProjectList.size()) - 1);
}

std::int32_t RefreshDisplayOrder(StoreState& state) {
    return RefreshDisplayOrder(state, TodayDayNumber());
}

std::int32_t BuildDisplayOrder(StoreState& state, std::int32_t lastIndex) {
    const auto& projects = state.ProjectList;
    // A lastIndex past the end is cut to the last entry; a negative one selects nothing.
    const std::int64_t last =
        std::min<std::int64_t>(lastIndex, static_cast<std::int64_t>(projects.size()) - 1);
    const bool anyHidden = AnySubjectHidden(state);

    // Each shown project as one 64-bit key: its DaysToGo above its list index. Sorting the
    // keys orders by DaysToGo and keeps list order among equals, which is the order the
    // exchange of neighbours until none is smaller gives, and it never touches the records.
    std::vector<std::uint64_t> keys;
    // The max with 0 keeps a negative last from asking for a huge reservation.
    keys.reserve(static_cast<std::size_t>(std::max<std::int64_t>(last + 1, 0)));
    for (std::int64_t i = 0; i <= last; ++i) {
        const ProjectRecord& project = projects[static_cast<std::size_t>(i)];
        if (project.Class == ProjectClass::Delivered)
            continue;
        // Records with neither a title nor a subject are left out.
        if (project.Title.empty() && project.Subject.empty())
            continue;
        if (anyHidden && SubjectHidden(state, project.Subject))
            continue;
        // Adding 2^31 maps the int32 range onto 0 to 2^32-1, so unsigned order matches signed
        // order: -3 becomes 0x7FFFFFFD and 5 becomes 0x80000005. The index in the low 32 bits
        // breaks ties by list position.
        const auto biased = static_cast<std::uint64_t>(static_cast<std::int64_t>(project.DaysToGo) +
                                                       std::int64_t{0x80000000});
        keys.push_back((biased << 32) | static_cast<std::uint64_t>(i));
    }
    std::sort(keys.begin(), keys.end());

    std::vector<std::int32_t> order(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
        order[k] = static_cast<std::int32_t>(keys[k] & 0xFFFFFFFFU);

    state.DisplayOrder = std::move(order);
    state.DisplayCount = static_cast<std::int32_t>(state.DisplayOrder.size());
    // Returns -1 when no project is shown.
    return state.DisplayCount - 1;
}

bool AnySubjectHidden(const StoreState& state) {
    return std::any_of(state.SubjectList.begin(), state.SubjectList.end(),
                       [](const SubjectRecord& subject) { return subject.Hidden; });
}

} // namespace vm

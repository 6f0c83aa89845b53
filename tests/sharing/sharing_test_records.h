#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <string>
#include <utility>

namespace vm::test {

// A project as the sharing tests shape them: no weighting given.
inline ProjectRecord SharedProject(std::int32_t id, std::string title, std::string subject,
                                   std::int32_t due,
                                   ProjectClass projectClass = ProjectClass::Normal) {
    ProjectRecord project;
    project.ID = id;
    project.Title = std::move(title);
    project.Subject = std::move(subject);
    project.DueDate = due;
    project.Class = projectClass;
    project.Weighting = WeightingUnknown;
    return project;
}

} // namespace vm::test

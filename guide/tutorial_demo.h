#pragma once

#include "core/app_state.h"

#include <cstdint>
#include <string_view>

namespace vm {

// The subject and the project a tutorial shows. They are marked as demonstrations: the data
// files never hold them, and they are found and removed by that mark, never by name, so a
// subject of the user's with the same name is never touched.
inline constexpr std::string_view DemoSubjectName = "My Subject";
inline constexpr std::string_view RenamedDemoSubjectName = "Tutorial Subject";
inline constexpr std::string_view DemoProjectTitle = "Essay";
inline constexpr Colour DemoSubjectColour = Rgb(0, 165, 229);
inline constexpr std::int32_t DemoWeighting = 25;

// Adds the demonstration subject and sorts the list; returns its index.
int AddDemoSubject(AppState& state, Colour colour);
// The project as the tutorials fill it in: "Essay" for "My Subject", due tomorrow, 25 %.
ProjectRecord DemoProject(std::int32_t today);
// Appends a demonstration project with an ID no project uses (NextProjectID stays as it
// is); returns its index.
int AppendDemoProject(AppState& state, ProjectRecord project);

// The index of the demonstration subject or project, or -1 when there is none (the store
// was reloaded from its files meanwhile).
int DemoSubjectIndex(const AppState& state);
int DemoProjectIndex(const AppState& state);
SubjectRecord* DemoSubject(AppState& state);
ProjectRecord* DemoProjectRecord(AppState& state);

// Removes every demonstration subject and project and nothing else.
void RemoveDemonstration(AppState& state);

} // namespace vm

#pragma once

#include "core/files/file_error.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace vm {

struct Program;

enum class StartupResult { Running, Ended };

// The start-up sequence. Ended means the program must stop (an invalid data drive, or the
// update hand-over finished its work).
StartupResult Main(Program& program);

// Sets DataDrive and DataFolder from the working directory, or from "dir:X" on the command
// line. Returns the message to show when that drive cannot hold the store.
std::optional<QString> CheckDataDrive(Program& program);

// Makes sure the store exists and loads it; returns how many files had to be created.
int LoadDataStore(Program& program, bool refresh);

// Rebuilds the list display from ProjectList in the current view.
void RefreshDisplay(Program& program);

// The arguments of a later start on this store: run at once when the store is loaded,
// else held until it is.
void ReceiveHandedOverStart(Program& program, const QStringList& arguments);
// Runs the held arguments, when the store is loaded.
void RunHeldHandOvers(Program& program);

// "Your data: " and the data folder, the home folder shown as "~".
QString DataFolderGreeting(const std::filesystem::path& dataFolder);

// "Sorry. Something's gone wrong. Here are the details: Error " + number + " " + description.
void ShowErrorMessage(Program& program, const FileError& error);

} // namespace vm

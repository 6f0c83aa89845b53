#pragma once

#include "app/program.h"

namespace vm::test {

// Start-up steps that do nothing, for a start-up run without the windows and services that
// connect the real ones: no update hand-over, no running copy, no link, no update found.
inline ProgramHooks NeutralHooks() {
    ProgramHooks hooks;
    hooks.HandleUpdateOptions = [] {
        return true;
    };
    hooks.HandOverToRunningInstance = [] {
        return false;
    };
    hooks.FetchBackupData = [] {
    };
    hooks.LoadProxySettings = [] {
    };
    hooks.HandleLinkArgument = [] {
        return true;
    };
    hooks.OpenViewBar = [] {
    };
    hooks.ShowInfo = [](const QString&, InfoLevel) {
    };
    hooks.StartupSynchronise = [] {
    };
    hooks.ShowHelp = [](const QString&, bool) {
    };
    hooks.PlayBasicTutorial = [] {
    };
    hooks.CreateStartupShortcut = [] {
    };
    hooks.OfferAssociation = [] {
    };
    hooks.CheckForUpdatesAtStart = [] {
        return true;
    };
    hooks.CloseListScrollBar = [] {
    };
    hooks.BuildDueDateMap = [] {
    };
    hooks.BuildList = [] {
    };
    hooks.TakeHandedOverStart = [](const QStringList&) {
    };
    hooks.TakeGlobalShortcut = [] {
    };
    hooks.OfferProjectDraft = [] {
    };
    hooks.StopAsking = [] {
    };
    hooks.ProjectsChanged = [](bool) {
    };
    return hooks;
}

} // namespace vm::test

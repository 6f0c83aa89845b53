#include "core/desktop/mimeapps_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vm {
namespace {

const std::vector<std::string> OwnTypes{"application/x-vellumark-transfer",
                                        "x-scheme-handler/vellink"};
constexpr const char* OwnId = "vellumark.desktop";

struct MimeCase {
    const char* Name;
    bool Exists;
    std::string Before;
    std::string After; // with the program's defaults set
};

const std::vector<MimeCase>& MimeCases() {
    static const std::vector<MimeCase> cases{
        {"no file", false, "",
         "[Default Applications]\n"
         "application/x-vellumark-transfer=vellumark.desktop;\n"
         "x-scheme-handler/vellink=vellumark.desktop;\n"},
        {"other groups only, no final line end", true,
         "[Added Associations]\ntext/plain=gedit.desktop;",
         "[Added Associations]\ntext/plain=gedit.desktop;\n"
         "[Default Applications]\n"
         "application/x-vellumark-transfer=vellumark.desktop;\n"
         "x-scheme-handler/vellink=vellumark.desktop;\n"},
        {"defaults of others replaced, comments, blank lines and CR LF kept", true,
         "# mine\r\n[Default Applications]\r\ntext/html=firefox.desktop;\r\n"
         "x-scheme-handler/vellink = other.desktop;mine.desktop;\r\n\r\n"
         "[Removed Associations]\r\nimage/png=gimp.desktop;\r\n",
         "# mine\r\n[Default Applications]\r\ntext/html=firefox.desktop;\r\n"
         "x-scheme-handler/vellink=vellumark.desktop;\r\n"
         "application/x-vellumark-transfer=vellumark.desktop;\n\r\n"
         "[Removed Associations]\r\nimage/png=gimp.desktop;\r\n"},
        {"group last without a final line end", true,
         "[Default Applications]\ntext/html=firefox.desktop;",
         "[Default Applications]\ntext/html=firefox.desktop;\n"
         "application/x-vellumark-transfer=vellumark.desktop;\n"
         "x-scheme-handler/vellink=vellumark.desktop;\n"},
        {"the first of two default groups", true,
         "[Default Applications]\na/b=c.desktop;\n[X]\n[Default Applications]\nd/e=f;\n",
         "[Default Applications]\na/b=c.desktop;\n"
         "application/x-vellumark-transfer=vellumark.desktop;\n"
         "x-scheme-handler/vellink=vellumark.desktop;\n"
         "[X]\n[Default Applications]\nd/e=f;\n"},
        {"already the program's own", true,
         "[Default Applications]\napplication/x-vellumark-transfer=vellumark.desktop;\n",
         "[Default Applications]\napplication/x-vellumark-transfer=vellumark.desktop;\n"
         "x-scheme-handler/vellink=vellumark.desktop;\n"},
    };
    return cases;
}

TEST(MimeappsList, SettingTheDefaultsTouchesOnlyTheirLinesAndRestoringGivesTheBytesBack) {
    for (const auto& c : MimeCases()) {
        const auto change = SetDefaultApplications(c.Before, c.Exists, OwnTypes, OwnId);
        EXPECT_EQ(change.Text, c.After) << c.Name;
        EXPECT_EQ(change.Record.FileCreated, !c.Exists) << c.Name;
        // The record travels through the desktop entry as text.
        const auto record = DecodeDefaultsRecord(EncodeDefaultsRecord(change.Record));
        ASSERT_TRUE(record) << c.Name;
        EXPECT_EQ(RestoreDefaultApplications(change.Text, *record, OwnId), c.Before) << c.Name;
    }
}

TEST(MimeappsList, WhatTheUserChangedSinceStaysOnRestore) {
    const std::string before = "[Default Applications]\ntext/html=firefox.desktop;\n";
    const auto change = SetDefaultApplications(before, true, OwnTypes, OwnId);
    // The user makes another program the vellink: handler and adds a group.
    std::string edited = change.Text;
    const std::string own = "x-scheme-handler/vellink=vellumark.desktop;";
    edited.replace(edited.find(own), own.size(), "x-scheme-handler/vellink=browser.desktop;");
    edited += "[Added Associations]\nimage/png=gimp.desktop;\n";

    EXPECT_EQ(RestoreDefaultApplications(edited, change.Record, OwnId),
              "[Default Applications]\ntext/html=firefox.desktop;\n"
              "x-scheme-handler/vellink=browser.desktop;\n"
              "[Added Associations]\nimage/png=gimp.desktop;\n");
}

TEST(MimeappsList, AnAddedGroupThatTheUserFilledStays) {
    const auto change = SetDefaultApplications("", false, OwnTypes, OwnId);
    const std::string edited = change.Text + "text/html=firefox.desktop;\n";
    EXPECT_EQ(RestoreDefaultApplications(edited, change.Record, OwnId),
              "[Default Applications]\ntext/html=firefox.desktop;\n");
}

TEST(MimeappsList, DamagedRecordsAreRefused) {
    for (const char* value : {"", "2;file-found;group-found;line-end-found;",
                              "1;file-found;group-found;line-end-found;a/b;",
                              "1;file-found;group-found;line-end-found;a/b;line;"})
        EXPECT_FALSE(DecodeDefaultsRecord(value)) << value;
}

} // namespace
} // namespace vm

/*
 * Holds the help texts as fixed tables of paragraphs, one table per topic, and the headings that
 * place each topic in the help window's tab column. HelpParagraphs maps a topic number to its
 * table, HelpTopicIndex maps a caption to a number, and HelpTopicText joins a table into the text
 * shown in the text box. The numbers in HelpHeadings and the cases in HelpParagraphs must stay in
 * step: a heading whose number has no case shows an empty text.
 */
#include "guide/help_topics.h"

namespace vm {

namespace {

// The paragraphs are string views into string literals, which live for the whole program, so these
// tables can be handed out by reference. Every paragraph here but the last is followed by an empty
// line.
const std::vector<HelpParagraph> GettingStarted = {
    {"Welcome to Vellumark.", true},
    {"Vellumark keeps its data in a data store on a drive: normally your own data folder "
     "(drive C, ~/.local/share/Harrowmere/Vellumark), or a USB stick when you start Vellumark "
     "from the stick or with the dir: option (see Other Information). Keep the program with "
     "the drive that is to hold your data, then add your subjects with Add Subject, and after "
     "that your projects with Add Project.",
     true},
    {"The list shows your projects ordered by due date, each with the days left until it is "
     "due. Click on a project to edit it. When you have handed a project in, set its class to "
     "Delivered: it leaves the list and goes to the History list.",
     true},
    {"If you do not know a project's weighting yet, type \"?\" or leave a blank in the "
     "Weighting box; you can fill it in later.",
     true},
    {"The menu opens from the button with the downward triangle under the list. From there you "
     "reach the calendar, the history, the options, printing, backups, importing and exporting "
     "projects, the tutorials and this help.",
     false},
};

// The heading and the two middle paragraphs are followed by an empty line; the last paragraph ends
// the text with a single line break.
const std::vector<HelpParagraph> Disclaimer = {
    {"Disclaimer", true},
    {"Vellumark is free software: you can use it freely, for any purpose and on any number of "
     "computers, make as many copies of it as you like and pass copies on to others. You may "
     "also change it and pass on changed versions, under the terms of the GNU General Public "
     "License as published by the Free Software Foundation, either version 3 of the License, "
     "or (at your option) any later version. Whoever passes the program on must pass these "
     "rights on with it, together with the source code.",
     true},
    {"Vellumark is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; "
     "without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. "
     "To the extent permitted by law, the Vellumark developers accept no responsibility for "
     "any effects of using it, such as a missed due date or lost data. Keep a backup of your "
     "data store.",
     true},
    {"The full terms are in the GNU General Public License, version 3, in the file LICENSE that "
     "comes with the program (in the Debian package: /usr/share/doc/vellumark/copyright), and "
     "at https://www.gnu.org/licenses/.",
     false},
};

// Section headings are followed by an empty line. The paragraph that introduces the example link
// has none, so the link stands on the very next line. The first paragraph about drives likewise
// runs straight into the one that follows it, and the last paragraph ends the text with one line
// break.
const std::vector<HelpParagraph> OtherInformation = {
    {"Direct Download Links", true},
    {"A web page, a message or a document can hold a link that downloads a subject transfer "
     "file and imports it into Vellumark in one click. Such a link is the address of the .vmst "
     "file with \"vellink:\" in front of it, for example:",
     false},
    {"vellink:https://example.org/biology.vmst", true},
    {"On a web page: <a href=\"vellink:https://example.org/biology.vmst\">Biology "
     "projects</a>. The file is saved in your data folder and then imported. The link works "
     "once Vellumark is associated with transfer files (see below); you can also give it to "
     "Vellumark on the command line. Downloads go through the proxy server set in the options.",
     true},
    {"VMST File Association", true},
    {"Vellumark can associate itself with subject transfer files (.vmst) and vellink: links "
     "through the desktop: it registers the file type, adds a desktop entry to "
     "~/.local/share/applications and makes itself the default for both in "
     "~/.config/mimeapps.list. A double click on a .vmst file then imports it. Use the "
     "Associate button on the General page of the options; Disassociate removes exactly these "
     "entries again. The Debian package of Vellumark registers both for every user.",
     true},
    {"Recurring Projects", true},
    {"A project can recur weekly, monthly or annually (the Recurs box of the project dialog). "
     "Once its due date has passed, the due date moves on by one week, month or year, so a "
     "weekly test or a monthly report stays in the list without being entered again.",
     true},
    {"Exporting and Importing Projects", true},
    {"Export Projects... in the menu writes the projects of one subject to a subject transfer "
     "file (.vmst), to give to a friend or to put on a web page. Import Projects... adds the "
     "projects of such a file to your list; projects you already have are left out.",
     true},
    {"Hiding Subjects", true},
    {"Manage Subjects can hide a subject: its projects leave the list until Vellumark starts "
     "again, when the subject and its projects return. Nothing is deleted.",
     true},
    {"Printing", true},
    {"Print... in the menu prints the list of your projects or calendars of the coming months "
     "on one of the printers your system knows.",
     true},
    {"The History List", true},
    {"Projects you mark as Delivered leave the list and are kept in the History list "
     "(History... in the menu). From there you can restore a project to the list.",
     true},
    {"Storing Your Data On A Different Drive To The Program", true},
    {"Vellumark names drives by letters: C is your own data folder (~/.local/share), and disks "
     "and USB sticks mounted under /media, /run/media and /mnt get D, E and so on, in the order "
     "of their mount points. Vellumark keeps its data store on the drive it is started from "
     "(the working folder of the command or of the desktop entry that starts it), in the "
     "folder Harrowmere/Vellumark.",
     false},
    {"To keep the data on another drive, give the \"Dir:\" option with the drive's letter, for "
     "example \"vellumark dir:E\" in a terminal or in the Exec line of a desktop entry. The "
     "environment variable VELLUMARK_DRIVES=\"E=/path/to/folder\" names a drive letter for any "
     "folder.",
     true},
    {"Retreiving A Data Store From A Specific Source", true},
    {"Start Vellumark once with the \"GetData\" option and the letter of a backup drive, for "
     "example \"vellumark getdata F:\", to take the whole data store from that drive. Vellumark "
     "then keeps the two in step as set in the options.",
     true},
    {"Listing Projects In A Terminal", true},
    {"\"vellumark --list\" prints the list the bars would show, one line per project with the "
     "time left, the title, the subject, the due date and the weighting, separated by tabs. It "
     "changes no file and needs no desktop; \"vellumark --list dir:E\" lists the store on "
     "drive E. \"vellumark --help\" shows every option.",
     false},
};

// An empty line follows the version heading, then one change per line with no gaps, except for a
// gap before the closing line.
const std::vector<HelpParagraph> VersionHistory = {
    {"Version 1.13.1", true},
    {"The first version of Vellumark for Linux desktops (X11), built with Qt 6.", false},
    {"Drive letters name folders: C is your data folder, D onwards the mounted disks and USB "
     "sticks.",
     false},
    {"Data files are saved whole and safely: a save that is cut short leaves the previous "
     "version.",
     false},
    {"Backups to a USB stick keep the copy they replace in a Replaced folder.", false},
    {"Subject transfer files and vellink: links, also through an HTTP proxy with a password.",
     false},
    {"Signed online updates.", false},
    {"The --list command prints the list in a terminal.", false},
    {"A Debian package with a desktop entry, the .vmst file type and a manual page.", true},
    {"Further version history unknown", false},
};

// The heading and the first two numbered points are followed by an empty line; the third point
// ends the text.
const std::vector<HelpParagraph> ChangesSince112 = {
    {"What You Should Know If You're Used To Version 1.12", true},
    {"1. The list no longer has to stay at the edge of the screen: drag it by its handle to "
     "wherever you like it, and it stays there the next time.",
     true},
    {"2. Subject transfer files can be downloaded directly from the web: a vellink: link on a "
     "web page downloads the file and imports it (see Other Information).",
     true},
    {"3. Downloads work through proxy servers, also those that ask for a user name and "
     "password; set the proxy in the options.",
     false},
};

// Each question is followed by an empty line. The install command and the sentence after it follow
// their lead-in line by line, with no gaps.
const std::vector<HelpParagraph> Troubleshooting = {
    {"Why is the Associate button in the options greyed out?", true},
    {"Vellumark associates itself with transfer files and links only when the program itself "
     "lies on a fixed disk. Run from a USB stick or a network folder it would leave the "
     "desktop pointing at a program that is not always there, so the button is not offered. "
     "Copy Vellumark to your own disk (or install the Debian package) to associate it.",
     true},
    {"Another computer says that a library file is missing", true},
    {"If Vellumark will not start on another computer and reports a missing library file, such "
     "as \"libQt6Widgets.so.6: cannot open shared object file\", that computer lacks the Qt 6 "
     "run-time files Vellumark needs. On Debian or Ubuntu install them with:",
     false},
    {"sudo apt install libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 qt6-qpa-plugins "
     "fonts-liberation",
     false},
    {"Installing the Debian package of Vellumark (sudo apt install ./vellumark_*.deb) installs "
     "them by itself.",
     false},
};

// The heading and the first paragraph are followed by an empty line.
const std::vector<HelpParagraph> Feedback = {
    {"Feedback", true},
    {"Your comments, ideas and fault reports are welcome. Write to the Vellumark developers at "
     "developers@vellumark.org.",
     true},
    {"A good fault report says which version of Vellumark you use (vellumark --version), which "
     "Linux distribution and desktop, what you did, what you expected and what happened "
     "instead, and whether it happens again when you repeat it.",
     false},
};

// The empty table that any number naming no topic receives, which makes HelpTopicText return an
// empty string.
const std::vector<HelpParagraph> NoTopic;

} // namespace

const std::array<HelpHeading, HelpTopicCount>& HelpHeadings() {
    // The Top values, not the numbers, set the order down the column: Getting Started, Disclaimer,
    // Other Information, Version History, Troubleshooting, then Changes Since 1.12, each 300 twips
    // below the one before. Feedback at 1860 is not visible, yet its topic is still reached by
    // number 5 or by its caption.
    static const std::array<HelpHeading, HelpTopicCount> headings = {{
        {0, " Getting Started", 60, true},
        {1, " Other Information", 660, true},
        {2, " Version History", 960, true},
        {3, " Changes Since 1.12", 1560, true},
        {4, " Troubleshooting", 1260, true},
        {5, " Feedback", 1860, false},
        {6, " Disclaimer", 360, true},
    }};
    return headings;
}

int HelpTopicIndex(std::string_view caption) {
    for (const HelpHeading& heading : HelpHeadings()) {
        // This is a linear, exact and case-sensitive comparison that includes the leading blank. "
        // Feedback" gives 5, while "Feedback" or " feedback" gives -1.
        if (heading.Caption == caption)
            return heading.Index;
    }
    return -1;
}

const std::vector<HelpParagraph>& HelpParagraphs(int index) {
    // These numbers must match the Index fields in HelpHeadings. Any other number, negative ones
    // included, falls to the empty table.
    switch (index) {
    case 0:
        return GettingStarted;
    case 1:
        return OtherInformation;
    case 2:
        return VersionHistory;
    case 3:
        return ChangesSince112;
    case 4:
        return Troubleshooting;
    case 5:
        return Feedback;
    case 6:
        return Disclaimer;
    default:
        return NoTopic;
    }
}

std::string HelpTopicText(int index) {
    std::string text;
    // The feedback topic, for example, becomes its heading and two line breaks, the first
    // paragraph and two line breaks, then the last paragraph and one line break.
    for (const HelpParagraph& paragraph : HelpParagraphs(index)) {
        text += paragraph.Text;
        text += '\n';
        if (paragraph.BlankAfter)
            text += '\n';
    }
    return text;
}

} // namespace vm

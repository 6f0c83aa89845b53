#pragma once

#include <Qt>

class QDialog;
class QString;
class QWidget;

namespace vm {

// Whether the window manager may give a tool window the keyboard focus. Only the pop-up
// menu takes it, since it closes when the focus goes elsewhere.
enum class ToolFocus { Never, WhenActivated };

// Makes a window one of the program's tool windows: a utility window without a task-bar or
// pager entry, shown on every workspace, that does not take the focus when it appears. The
// window manager forgets these states whenever a window is hidden, so they are written again
// before every showing.
void MakeToolWindow(QWidget& window, ToolFocus focus = ToolFocus::Never);

// Brings a window to the front, and gives it the keyboard focus only when it takes the
// focus at all: asking to activate a tool window that refuses it achieves nothing and makes
// the toolkit complain.
void BringToFrontAndActivate(QWidget& window);

// From now on, a fixed-size dialog too narrow for its caption in the window manager's title
// bar (beside its icon and buttons) is widened as it shows, about its centre, so that the
// caption reads whole. Once per application; later calls do nothing.
void KeepCaptionsWhole();

// From now on, every window of a fixed size tells the window manager as it shows that it can
// be moved (and closed, when it has a close box) but neither resized nor maximised. Once per
// application; later calls do nothing.
void AnnounceFixedSizes();

// The width a fixed-size dialog needs for its caption in a title bar, in pixels.
int CaptionRoomWidth(const QString& caption);

// What a fixed dialog's border offers in its title bar: the close box, or nothing (the
// dialog closes only through its own buttons). Neither has minimise or maximise buttons.
enum class DialogBox { CloseBox, NoControlBox };

// The window flags of a fixed-size dialog with that title bar.
Qt::WindowFlags FixedDialogFlags(DialogBox box);

// Gives a modal fixed-size dialog its object name (its design name), its caption, the usual
// 8.25-point font and its size in twips.
void SetUpModalDialog(QDialog& dialog, const QString& objectName, const QString& title,
                      int widthTwips, int heightTwips);

} // namespace vm

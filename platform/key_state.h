#pragma once

namespace vm {

// Whether the Escape key is held down now, read from the X server's keymap when the
// program runs on xcb; false on other platforms and without a display.
bool EscapeKeyHeld();

} // namespace vm

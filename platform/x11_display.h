#pragma once

// Xlib's display type, declared without Xlib's header, whose macros (None, Bool, Status)
// clash with Qt's names.
struct _XDisplay;

namespace vm {

// The toolkit's own X connection, or none off X (another platform, or no display).
_XDisplay* X11Display();

} // namespace vm

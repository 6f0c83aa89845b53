#pragma once

#include "core/twips.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QScreen;

namespace vm {

// Follows the desktop's screens: a panel moved or resized, a monitor plugged in or out, a
// new resolution or another primary screen. Each burst of changes ends in one call with the
// new measures of the primary screen, and only when they differ from the last ones.
class WorkAreaWatcher final : public QObject {
    Q_OBJECT
public:
    using Changed = std::function<void(const ScreenMeasures& measures)>;

    WorkAreaWatcher(ScreenMeasures current, Changed changed, QObject* parent = nullptr);

    // Reads the screens now and reports a change (the settled end of a burst; tests call it).
    void Check();

private:
    void Follow(QScreen* screen);
    void Schedule();

    ScreenMeasures m_last;
    Changed m_changed;
    QTimer m_settle;
};

} // namespace vm

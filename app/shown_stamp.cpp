#include "app/shown_stamp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vm {

namespace {

// Watches the whole application: the window itself may get no paint of its own when the
// widgets inside it cover it.
class FirstPaintStamp final : public QObject {
public:
    explicit FirstPaintStamp(QWidget& window) : QObject(&window), m_window(&window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != m_window)
            return false;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "shown %.6f\n", std::chrono::duration<double>(now).count());
        std::fflush(stderr);
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void ReportFirstPaintWhenAsked(QWidget& window) {
    if (std::getenv("VELLUMARK_REPORT_SHOWN") == nullptr)
        return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintStamp(window));
}

} // namespace vm

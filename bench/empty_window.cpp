// The reference for the start-up figures: the smallest Qt widget program that shows a window,
// linked like the program. With VELLUMARK_REPORT_SHOWN set it prints "shown <seconds since the
// epoch>" on the standard error at its first paint, as the program does for its column.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class EmptyWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter(this).fillRect(rect(), palette().window());
        if (m_reported || std::getenv("VELLUMARK_REPORT_SHOWN") == nullptr)
            return;
        m_reported = true;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "shown %.6f\n", std::chrono::duration<double>(now).count());
        std::fflush(stderr);
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    EmptyWindow window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    window.resize(276, 400);
    window.show();
    return QApplication::exec();
}

/*
 * Shows one wrapped message in a small fixed-size tool window titled "Information" while an update
 * is downloaded, unpacked or handed over. Each ShowText call replaces the text and centres the
 * window again.
 */
#include "net/update_progress_window.h"

#include <QCoreApplication>
#include <QLabel>

#include "platform/screen_measures.h"
#include "platform/twip_form.h"
#include "platform/window_placement.h"

namespace vm {

UpdateProgressWindow::UpdateProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("UpdateNotifier"));
    setWindowTitle(QStringLiteral("Information"));
    setFixedSize(TwipsToPixels(4695), TwipsToPixels(1755));
    TwipForm form(*this);
    form.UseFont(9.75);
    m_messageLabel = form.Label("MessageLbl", {}, {60, 60, 4575, 1695}, TextFlow::Wrapped);
}

void UpdateProgressWindow::ShowText(const QString& text) {
    m_messageLabel->setText(text);
    CentreOnScreen(*this, ScreenArea::Whole);
    showNormal();
    // Lets the window paint now, even if the caller carries on without returning to the event
    // loop.
    QCoreApplication::processEvents();
}

} // namespace vm

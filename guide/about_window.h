#pragma once

#include "guide/about_rules.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <functional>

class QLabel;

namespace vm {

// The credits window of the about window: shows CreditsWindowHeight rows of the credits
// drawing from ScrollPos on, and fades its top and bottom rows into the window colour.
class CreditsView : public QWidget {
public:
    explicit CreditsView(QWidget* parent);
    QImage& Source() { return m_source; } // the credits, drawn once
    void SetScrollPos(std::int32_t pos);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_source;
    std::int32_t m_scrollPos = 0;
};

// The about window: name, version and date, the logo on a band that darkens to black, the
// credits scrolling without end and a label that opens the project's web site. Not modal;
// each opening starts afresh.
class AboutWindow : public QDialog {
public:
    // openLink opens a web address in the user's browser.
    AboutWindow(QWidget* parent, std::function<void(const QString& address)> openLink);

    // The band's ten bars from realColour towards black (and the logo moved onto the black).
    void MakeGradient(const QColor& realColour);
    // Draws both credit columns into the credits drawing.
    void PrintCredits();
    // One tick of the scrolling timer.
    void ScrollTimerTicked();

    const CreditsScroll& ScrollState() const { return m_scroll; }
    CreditsView& Credits() { return *m_view; }
    const AboutGradient& Gradient() const { return m_gradient; }

    static constexpr const char* WebSite = "https://vellumark.org/";

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrintLines(const std::vector<std::string>& left, const std::vector<std::string>& right);

    std::function<void(const QString&)> m_openLink;
    CreditsView* m_view = nullptr;
    QLabel* m_logoLabel = nullptr;
    QLabel* m_linkLabel = nullptr;
    QTimer m_scrollTimer;
    CreditsScroll m_scroll;
    AboutGradient m_gradient;
};

} // namespace vm

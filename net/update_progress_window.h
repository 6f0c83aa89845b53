#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace vm {

// The information window as the installation uses it: one text, centred on the screen.
class UpdateProgressWindow final : public QWidget {
    Q_OBJECT

public:
    explicit UpdateProgressWindow(QWidget* parent = nullptr);
    void ShowText(const QString& text);

private:
    QLabel* m_messageLabel = nullptr;
};

} // namespace vm

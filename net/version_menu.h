#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace vm {

// picMenu of the version list: one row of 300 twips per shown item, the selected one white.
class VersionMenu final : public QWidget {
    Q_OBJECT

public:
    explicit VersionMenu(QWidget* parent = nullptr);

    void SetRows(std::vector<QString> titles, int selectedRow);
    std::function<void(int yTwips)> MouseReleased;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<QString> m_titles;
    int m_selected = -1;
};

} // namespace vm

#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "core/update/update_settings.h"

class QRadioButton;
class QWidget;

namespace vm {

// "Check For Updates?": asks once how the program should look for updates. Its texts name
// updateDays, the period between checks that the settings hold.
class UpdateModeDialog final : public QDialog {
    Q_OBJECT

public:
    explicit UpdateModeDialog(std::int32_t updateDays = UpdateSettings{}.UpdateDays,
                              QWidget* parent = nullptr);

    // The UpdateMode of the selected option: 0 never, 1 after asking, 2 automatically.
    int SelectedMode() const;

public Q_SLOTS:
    // The window has no control box: only OK closes it.
    void reject() override;

private:
    std::array<QRadioButton*, 3> m_updateOptions{};
};

} // namespace vm

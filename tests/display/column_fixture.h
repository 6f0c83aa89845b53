#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/list_display.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm::test {

inline constexpr Colour Navy = Rgb(0, 0, 128);
inline constexpr Colour Yellow = Rgb(255, 255, 0);

// A list display on a fixed screen, with a stand-in menu bar and a temporary data store.
class ColumnTest : public ::testing::Test {
protected:
    // 1024 pixels wide; the height holds six bars under the handle and above the menu bar.
    static constexpr std::int32_t W = 1024 * 15;
    static constexpr std::int32_t H = 220 * 15;

    ColumnTest();
    ~ColumnTest() override;

    AppState& State() { return m_store.State(); }
    ListDisplay& Display() { return *m_display; }
    QWidget& MenuBar() { return *m_menuBar; }
    ScriptedPromptService& Prompts() { return m_prompts; }
    TempStore& Store() { return m_store; }

    // count projects, the i-th due in i days, alternating the two subjects.
    void AddProjects(int count);
    // Shows every project in list order and builds the column.
    void Build();
    std::vector<ProjectBar*> LiveBars() const;
    // Every row of the column in sight, and no other, has a bar for its project at the
    // panel's row offset; returns how many bars there are.
    std::size_t ExpectBarsOnTheRowsInSight();
    // Deletes the windows that were closed.
    static void FlushDeletes();
    static QImage Grab(QWidget& widget);

private:
    TempStore m_store;
    ScriptedPromptService m_prompts;
    std::unique_ptr<QWidget> m_menuBar;
    std::unique_ptr<ListDisplay> m_display;
};

} // namespace vm::test

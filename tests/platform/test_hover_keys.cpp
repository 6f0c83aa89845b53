/*
 * Tests HoverKeys, built with one key combination (Alt+M), a predicate that accepts a window whose
 * "column" property is true, and a callback that counts presses. The fixture marks two widgets as
 * column windows and leaves a third unmarked. The tests then send Enter and Leave events straight
 * to the widgets and check PointerOver and KeysTaken. KeysTaken after a Leave is checked only once
 * pending events have been processed.
 */
#include "platform/hover_keys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace vm {
namespace {

class HoverKeysTest : public ::testing::Test {
protected:
    // m_keys is declared last, so it is built after the widgets and the counter it refers to and
    // destroyed before them.
    HoverKeysTest()
        : m_keys(
              {QKeyCombination(Qt::AltModifier, Qt::Key_M)},
              [](const QWidget& window) { return window.property("column").toBool(); },
              [this] { ++m_pressed; }) {
        for (QWidget* window : {&m_first, &m_second})
            window->setProperty("column", true);
    }

    static void Send(QWidget& widget, QEvent::Type type) {
        // sendEvent delivers the event at once, without going through the event queue.
        QEvent event(type);
        QCoreApplication::sendEvent(&widget, &event);
    }

    QWidget m_first;
    QWidget m_second;
    QWidget m_other; // not a window of the column
    int m_pressed = 0;
    HoverKeys m_keys;
};

TEST_F(HoverKeysTest, TheKeysAreTakenWhileThePointerIsOverTheColumn) {
    EXPECT_FALSE(m_keys.KeysTaken());
    Send(m_other, QEvent::Enter);
    EXPECT_FALSE(m_keys.PointerOver());
    EXPECT_FALSE(m_keys.KeysTaken());

    Send(m_first, QEvent::Enter);
    EXPECT_TRUE(m_keys.PointerOver());
    EXPECT_TRUE(m_keys.KeysTaken());
    Send(m_first, QEvent::Leave);
    EXPECT_FALSE(m_keys.PointerOver());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_keys.KeysTaken());
    // Alt+M was never pressed, so the callback never ran.
    EXPECT_EQ(m_pressed, 0);
}

TEST_F(HoverKeysTest, GoingFromOneColumnWindowToTheNextKeepsTheKeys) {
    Send(m_first, QEvent::Enter);
    Send(m_first, QEvent::Leave);
    Send(m_second, QEvent::Enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_keys.PointerOver());
    EXPECT_TRUE(m_keys.KeysTaken());

    // A late Leave of the window the pointer has left changes nothing.
    Send(m_first, QEvent::Leave);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_keys.KeysTaken());
    Send(m_second, QEvent::Leave);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_keys.KeysTaken());
}

// The child is not a window of its own, so its Enter does not count even though its parent is a
// column window.
TEST_F(HoverKeysTest, AChildWidgetsEnterDoesNotCount) {
    QWidget child(&m_first);
    Send(child, QEvent::Enter);
    EXPECT_FALSE(m_keys.PointerOver());
}

} // namespace
} // namespace vm

#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace vm::test {

// A window's control by its object name (the design's control name); fails the test when
// there is none of that type.
template <class T> T* FindControl(const QObject& window, const QString& name) {
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

} // namespace vm::test

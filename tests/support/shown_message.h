#pragma once

#include <QString>

namespace vm::test {

// A message the code under test showed, recorded by a test's message callback.
struct ShownMessage {
    QString Text;
    int Critical = 0;
};

} // namespace vm::test

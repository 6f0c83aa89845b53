#pragma once

#include <QString>
#include <ostream>

// Prints a QString in a failed expectation's message as its text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

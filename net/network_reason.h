#pragma once

#include <QNetworkReply>
#include <string>
#include <string_view>

namespace vm {

// Why a reply that ended with a network error failed, in words a student reads in a list or
// a message ("the server could not be reached (is the computer offline?)"); otherwise for
// an error without words of its own.
std::string NetworkErrorReason(QNetworkReply::NetworkError error, std::string_view otherwise);

} // namespace vm

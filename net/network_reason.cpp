/*
 * Turns a Qt network error into a sentence that a reader can understand, with several error codes
 * sharing each sentence. Any error not listed returns otherwise unchanged.
 */
#include "net/network_reason.h"

namespace vm {

std::string NetworkErrorReason(QNetworkReply::NetworkError error, std::string_view otherwise) {
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::RemoteHostClosedError:
        return "the server could not be reached (is the computer offline?)";
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return "the proxy could not be reached";
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return "the proxy wants a user name and password";
    case QNetworkReply::SslHandshakeFailedError:
        return "the server's certificate could not be trusted";
    // Qt reports the end of a transfer timeout set with setTransferTimeout as
    // OperationCanceledError, so both errors read as too slow.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return "the server took too long to answer";
    default:
        return std::string(otherwise);
    }
}

} // namespace vm

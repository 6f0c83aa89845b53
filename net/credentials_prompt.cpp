/*
 * Shows the proxy credentials window modally and returns its result, user name and password
 * together.
 */
#include "net/credentials_prompt.h"

#include "net/proxy_auth_window.h"

namespace vm {

CredentialsAnswer QtCredentialsPrompt::GetCredentials(bool firstTime) {
    ProxyAuthWindow window(m_parent);
    window.GetCredentials(firstTime);
    return {window.Result(), window.UserName(), window.Password()};
}

} // namespace vm

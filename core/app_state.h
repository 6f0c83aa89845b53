#pragma once

#include "core/http/proxy_settings.h"
#include "core/store/store_state.h"
#include "core/twips.h"

namespace vm {

// The program's whole global state, created once by the application (and once per test).
// The names are the ones the rest of the program and its documentation use. Core's
// folders take the StoreState part of it.
struct AppState : StoreState {
    bool BackupFetched = false;
    bool BringToFront = false;

    // How downloads reach the network ("proxy.ini")
    ProxySettings Proxy;
};

} // namespace vm

#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/net/test_server.h"

namespace vm::test {

// A static web server on 127.0.0.1: files put under a path are served with 200, every other
// path gets 404. The paths asked for are recorded in order.
class FileServer {
public:
    FileServer();

    void Put(const std::string& path, std::string body);
    void Remove(const std::string& path);
    std::string Url(std::string_view path) const { return m_server.Url(path); }
    std::vector<std::string> RequestedPaths();
    void Stop() { m_server.Stop(); }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_paths;
    TestServer m_server;
};

} // namespace vm::test

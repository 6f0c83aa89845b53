/*
 * Serves files to the update tests over the underlying test server: each request line is reduced
 * to its path, recorded, and answered from a path-to-body map with either a 200 carrying the body
 * or an empty 404, and every response asks to close the connection. Put, Remove and RequestedPaths
 * share the map and the path list with the request handler under one mutex, so a test can change
 * files or read the requests while requests arrive.
 */
#include "tests/net/update_test_support.h"

namespace vm::test {

namespace {

// "GET /path HTTP/1.1" -> "/path"
std::string RequestPath(const std::string& request) {
    // Takes the text between the first and the second space, e.g. "GET /a HTTP/1.1": start 3, end
    // 6, length 6-3-1 = 2, giving "/a"; with no second space, npos as the length keeps the rest,
    // and with no space at all the path is empty.
    const std::size_t start = request.find(' ');
    if (start == std::string::npos)
        return {};
    const std::size_t end = request.find(' ', start + 1);
    return request.substr(start + 1, end == std::string::npos ? end : end - start - 1);
}

} // namespace

FileServer::FileServer()
    : m_server([this](ServerConnection& connection, const std::string& request) {
          const std::string path = RequestPath(request);
          std::string response;
          {
              // The lock covers only the record and the lookup; the response is built as its own
              // string so that Send runs outside the lock.
              std::lock_guard lock(m_mutex);
              // Each request is recorded, including those that get 404.
              m_paths.push_back(path);
              const auto found = m_files.find(path);
              response = found == m_files.end()
                             ? std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                           "Connection: close\r\n\r\n")
                             : "HTTP/1.1 200 OK\r\nContent-Length: " +
                                   std::to_string(found->second.size()) +
                                   "\r\nConnection: close\r\n\r\n" + found->second;
          }
          connection.Send(response);
      }) {}

void FileServer::Put(const std::string& path, std::string body) {
    std::lock_guard lock(m_mutex);
    m_files[path] = std::move(body);
}

void FileServer::Remove(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_files.erase(path);
}

std::vector<std::string> FileServer::RequestedPaths() {
    std::lock_guard lock(m_mutex);
    return m_paths;
}

} // namespace vm::test

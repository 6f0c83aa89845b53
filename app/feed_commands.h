#pragma once

#include "calendar/feed_refresher.h"
#include "core/command_line.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace vm {

class DriveTable;
struct ProxySettings;

// The refresher of the program and of its commands: feeds fetched over the network through
// the proxy of settings (read at every fetch), new subjects in the subject palette's colours.
FeedRefresher NetworkFeedRefresher(const ProxySettings& settings);

// What one feed's refresh did, one line per fact: "<address>: OK, 2 new, 1 updated",
// "<address>: the server answered 404 Not Found", "  No longer in the feed: Essay 3".
std::string FeedReportText(const std::vector<FeedRefreshReport>& reports);

// "vellumark --feeds", "--ics [--subject NAME]": read the store without changing any file.
// "--add-feed URL [--subject NAME]", "--refresh-feeds": hand the arguments to the copy
// running on the store, or, when none runs, take the store's lock, do the work and end.
// Needs a QCoreApplication for the network and the hand-over. Returns the exit code.
int RunFeedCommand(const FeedCommand& command, const DriveTable& drives,
                   const std::filesystem::path& workingDirectory,
                   const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace vm

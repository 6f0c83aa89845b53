/*
 * Turns the calendar server account into name=value text and back, and loads or saves it in the
 * data folder. ServerAccountText writes each field through Setting, which flattens line breaks so
 * every value stays on its own line. ParseServerAccount matches by name, so line order does not
 * matter and any missing name leaves that field at its default. Loading and saving both check the
 * data folder before touching the file.
 */
#include "core/server/server_account.h"

#include "core/files/text_file.h"
#include "core/store/data_folder.h"
#include "core/text/stored_text.h"

#include <algorithm>
#include <charconv>

namespace vm {

namespace {

std::string OneLine(std::string value) {
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return value;
}

std::string Setting(std::string_view name, const std::string& value) {
    // Each setting ends with StoredLineEnd, the same line end the reader splits on.
    return std::string(name) + "=" + OneLine(value) + std::string(StoredLineEnd);
}

} // namespace

std::string ServerAccountText(const ServerAccount& account) {
    return Setting("Address", account.Address) + Setting("User", account.UserName) +
           Setting("List", account.ListAddress) +
           Setting("LastSync", std::to_string(account.LastSync)) +
           Setting("Result", account.LastResult);
}

ServerAccount ParseServerAccount(std::string_view text) {
    ServerAccount account;
    // When a name appears twice, the later line overwrites the earlier one.
    ForEachNameValue(text, [&](std::string_view name, std::string_view stored) {
        const std::string value(stored);
        if (name == "Address")
            account.Address = value;
        else if (name == "User")
            account.UserName = value;
        else if (name == "List")
            account.ListAddress = value;
        else if (name == "Result")
            account.LastResult = value;
        else if (name == "LastSync") {
            std::int64_t seconds = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), seconds);
            // Kept only when the whole value is a number of zero or more: "12x" and "-5" both
            // leave LastSync at 0.
            if (error == std::errc() && end == value.data() + value.size() && seconds >= 0)
                account.LastSync = seconds;
        }
    });
    return account;
}

ServerAccount LoadServerAccount(const std::filesystem::path& dataFolder) {
    // An unusable data folder, like a missing file, gives an empty account, which is not
    // Configured.
    if (CheckDataFolder(dataFolder))
        return {};
    const auto text = ReadText(FindFileNoCase(dataFolder, ServerAccountFileName));
    return text ? ParseServerAccount(*text) : ServerAccount{};
}

std::optional<FileError> SaveServerAccount(const std::filesystem::path& dataFolder,
                                           const ServerAccount& account) {
    // A folder error is returned unchanged and nothing is written.
    if (auto invalid = CheckDataFolder(dataFolder))
        return invalid;
    return WriteFileAtomically(FindFileNoCase(dataFolder, ServerAccountFileName),
                               ServerAccountText(account));
}

} // namespace vm

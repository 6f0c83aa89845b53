#include "sharing/backup_drive_identity.h"

#include "core/backup/sync_state.h"
#include "core/desktop/drive_table.h"
#include "core/store/backup_store_record.h"
#include "core/text/ascii_text.h"
#include "platform/prompt_service.h"

namespace vm {

namespace {

QString Named(const Drive& drive) {
    return QString::fromStdString(DriveDisplayName(drive));
}

void TellPassedOver(SharingContext& context, const Drive& drive) {
    const InfoLevel level = InfoLevelOf(context.State.Settings.InfoOnTop);
    Inform(context,
           QStringLiteral("Not synchronised: the backup drive, ") + Named(drive) +
               QStringLiteral(", is not the one your data was synchronised with. To use it, "
                              "choose it again as the backup drive in the options."),
           level);
}

} // namespace

bool ConfirmBackupDriveIdentity(SharingContext& context, const SyncState& local,
                                const SyncState& stick) {
    const std::filesystem::path& dataFolder = context.State.DataFolder;
    const char letter = AsciiUpper(context.State.Settings.BackupDrive);
    const Drive* found = context.Drives.Find(letter);
    if (found == nullptr || !context.Drives.IsReady(letter))
        return true;
    const Drive drive = *found; // the table may be renewed while a question waits
    const std::string& storeID = stick.StoreID;
    // A stick whose state names no store (none yet, or lost) names no other store either:
    // its lists are merged as an unrelated store's, which loses nothing.
    if (storeID.empty())
        return true;

    BackupStoreRecord record = LoadBackupStoreRecord(dataFolder).value_or(BackupStoreRecord{});
    // A record counts while this store's own state still knows the store it names: a
    // state made anew has nothing to lose to another stick.
    if (record.Letter != letter ||
        (!record.StoreID.empty() && !local.Peers.contains(record.StoreID)))
        record = BackupStoreRecord{letter, {}, {}};
    // The first store seen under a letter is taken; it gets its ID at its first
    // synchronisation, and is recorded at the next.
    if (record.StoreID.empty()) {
        if (!storeID.empty()) {
            record.StoreID = storeID;
            record.RefusedStoreID.clear();
            SaveBackupStoreRecord(dataFolder, record);
        }
        return true;
    }
    if (storeID == record.StoreID)
        return true;
    // The same stick, its state file written anew by a computer that knew it.
    if (stick.FormerID == record.StoreID) {
        record.StoreID = storeID;
        SaveBackupStoreRecord(dataFolder, record);
        return true;
    }

    const std::string& refusalKey = storeID;
    if (record.RefusedStoreID == refusalKey) {
        TellPassedOver(context, drive);
        return false;
    }
    const QString question = QStringLiteral("The backup drive, ") + Named(drive) +
                             QStringLiteral(", holds another Vellumark backup than the one your "
                                            "data was last synchronised with. Synchronise with "
                                            "it from now on? Its projects will be merged with "
                                            "yours.");
    if (context.Prompts.AskYesNo(question, QStringLiteral("Backup Drive"))) {
        record.StoreID = storeID;
        record.RefusedStoreID.clear();
        SaveBackupStoreRecord(dataFolder, record);
        return true;
    }
    record.RefusedStoreID = refusalKey;
    SaveBackupStoreRecord(dataFolder, record);
    TellPassedOver(context, drive);
    return false;
}

std::string RecordedBackupStoreID(const SharingContext& context) {
    const auto record = LoadBackupStoreRecord(context.State.DataFolder);
    if (!record || record->Letter != AsciiUpper(context.State.Settings.BackupDrive))
        return {};
    return record->StoreID;
}

void RememberBackupStore(SharingContext& context, const std::string& storeID) {
    const char letter = AsciiUpper(context.State.Settings.BackupDrive);
    const BackupStoreRecord record{letter, storeID, {}};
    if (LoadBackupStoreRecord(context.State.DataFolder) != record)
        SaveBackupStoreRecord(context.State.DataFolder, record);
}

} // namespace vm

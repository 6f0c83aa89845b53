#pragma once

#include "sharing/sharing_context.h"

#include <QString>

namespace vm {

// The menu command " Import Projects...": choose a transfer file and import it.
void ImportProjects(SharingContext& context);

// Reads a whole transfer file, checks it, and only then adds its subject and projects to
// the lists and saves them; a file that is not sound changes nothing and is reported in a
// message box. Redisplay rebuilds the list afterwards. True when the file was imported.
bool ImportTransferFile(SharingContext& context, const QString& path, bool redisplay);

} // namespace vm

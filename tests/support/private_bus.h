#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include "tests/support/event_wait.h"

namespace vm::test {

// Starts a session bus of the test's own (dbus-daemon) in bus, its configuration written to
// folder, and returns its address (empty when it did not start). The bus starts no service
// by itself: with the standard session configuration it would start whatever is installed
// on the machine (a notification server, a desktop portal) at the first call to its name,
// and a test of "no such service" would find one.
inline QString StartPrivateSessionBus(QProcess& bus, const QString& folder) {
    const QString config = QDir(folder).filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    file.close();
    bus.setProgram(QStringLiteral("dbus-daemon"));
    bus.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    bus.start();
    if (!bus.waitForStarted() || !WaitUntil([&bus] { return bus.canReadLine(); }))
        return {};
    return QString::fromUtf8(bus.readLine()).trimmed();
}

} // namespace vm::test

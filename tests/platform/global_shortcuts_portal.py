'''A stand-in for the desktop portal's global shortcuts (dbusmock template): a session and a
binding granted as asked, each answered by a Response on its request object once the
request's own reply has gone, as the portal answers.'''

import dbus
from gi.repository import GLib
from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False
SESSION = '/org/freedesktop/portal/desktop/session/1_1/vellumark'


def answer(mock, token, results):
    path = '/org/freedesktop/portal/desktop/request/1_1/' + token
    mock.AddObject(path, 'org.freedesktop.portal.Request', {}, [])

    def respond():
        mockobject.objects[path].EmitSignal('org.freedesktop.portal.Request', 'Response',
                                            'ua{sv}', [dbus.UInt32(0), results])
        return False

    GLib.idle_add(respond)
    return dbus.ObjectPath(path)


def create_session(mock, options):
    return answer(mock, options['handle_token'],
                  {'session_handle': dbus.String(SESSION, variant_level=1)})


def bind_shortcuts(mock, session, shortcuts, _parent, options):
    bound = []
    for shortcut_id, details in shortcuts:
        given = dict(details)
        given['trigger_description'] = 'bound: ' + str(details.get('preferred_trigger', ''))
        bound.append(dbus.Struct((shortcut_id, dbus.Dictionary(given, signature='sv')),
                                 signature='sa{sv}'))
    return answer(mock, options['handle_token'],
                  {'shortcuts': dbus.Array(bound, signature='(sa{sv})', variant_level=1)})


def load(mock, _parameters):
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(1))
    mock.AddMethod(MAIN_IFACE, 'CreateSession', 'a{sv}', 'o', create_session)
    mock.AddMethod(MAIN_IFACE, 'BindShortcuts', 'oa(sa{sv})sa{sv}', 'o', bind_shortcuts)

// SPDX-License-Identifier: MIT
#include "desktop/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// An unset variable and an empty one both give the empty text, and the callers treat them alike.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The keys of every platform plugin Qt would find, lowercased as Qt compares them.
std::vector<std::string> platform_plugin_keys()
{
    // The folders are searched in Qt's order: each entry of QT_QPA_PLATFORM_PLUGIN_PATH, then the
    // "platforms" folder under each library path.
    QStringList folders;
    for (const QString& path : qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
                                   .split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    std::vector<std::string> keys;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // A file without plugin metadata gives an empty object and so adds no keys.
        for (const QString& file : dir.entryList(QDir::Files)) {
            // Reads the plugin's metadata without loading it.
            const QJsonObject meta = QPluginLoader(dir.filePath(file))
                                         .metaData()
                                         .value(QLatin1String("MetaData"))
                                         .toObject();
            for (const auto& key : meta.value(QLatin1String("Keys")).toArray())
                keys.push_back(key.toString().toLower().toStdString());
        }
    }
    return keys;
}

bool has_plugin(const std::vector<std::string>& keys, std::string_view name)
{
    // The keys are already lowercase, so only `name` is lowered, one character at a time: "XCB"
    // matches the key "xcb".
    for (const std::string& key : keys)
        if (key.size() == name.size()
            && std::equal(key.begin(), key.end(), name.begin(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            return true;
    return false;
}

bool x_server_answers()
{
    // xcb_connect with no name connects to DISPLAY and returns a connection even when it fails,
    // which must be disconnected either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool compositor_answers()
{
    // A socket handed over by the compositor can be taken only once: Qt's, then.
    if (!environment("WAYLAND_SOCKET").empty())
        return true;
    // With no name, libwayland connects to WAYLAND_DISPLAY, or to "wayland-0" when that is unset.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

std::string x_display_name()
{
    const std::string name = environment("DISPLAY");
    // For messages only: DISPLAY=:0 shows as ":0" in quotes.
    return name.empty() ? std::string("(DISPLAY is not set)") : '"' + name + '"';
}

std::string wayland_display_name()
{
    const std::string name = environment("WAYLAND_DISPLAY");
    // The same fallback name as libwayland's, so the message names the display that was tried.
    return '"' + (name.empty() ? std::string("wayland-0") : name) + '"';
}

// The user's own choice, a list of "name:options" entries separated by ";" that Qt tries in
// turn: usable when one names an installed plugin that can open its display.
PlatformChoice check_user_choice(const std::string& choice, const std::vector<std::string>& keys)
{
    std::string failures;
    std::string::size_type start = 0;
    // The `<=` lets the entry after the last ';' be read: in "wayland;xcb", "wayland" ends at 7,
    // "xcb" at 11, and then start is 12 and the loop stops. A trailing ';' gives an empty entry,
    // which is skipped.
    while (start <= choice.size()) {
        const auto end = std::min(choice.find(';', start), choice.size());
        const std::string entry = choice.substr(start, end - start);
        start = end + 1;
        // Options after ':' are not checked: "xcb:foo" is checked as "xcb".
        const std::string name = entry.substr(0, entry.find(':'));
        if (name.empty())
            continue;
        // Only xcb and names starting with "wayland" get a display check; any other installed
        // plugin, such as offscreen, is taken as it is. The empty choice returned on success
        // leaves QT_QPA_PLATFORM as the user set it.
        std::string failure;
        if (!has_plugin(keys, name))
            failure = "no Qt platform plugin \"" + name + '"';
        else if (name == "xcb" && !x_server_answers())
            failure = "cannot open X display " + x_display_name();
        else if (name.starts_with("wayland") && !compositor_answers())
            failure = "cannot open Wayland display " + wayland_display_name();
        else
            return {};
        failures += (failures.empty() ? "" : "; ") + failure;
    }
    // The list named no plugin at all, as in ";" or ":x".
    if (failures.empty())
        failures = "no Qt platform plugin named in QT_QPA_PLATFORM";
    return { {}, "kivo: " + failures };
}

} // namespace

PlatformChoice choose_platform()
{
    const std::vector<std::string> keys = platform_plugin_keys();
    const std::string user_choice = environment("QT_QPA_PLATFORM");
    // The user's choice is checked alone; no other platform is tried when it fails.
    if (!user_choice.empty())
        return check_user_choice(user_choice, keys);

    // WAYLAND_SOCKET counts as naming a Wayland display too.
    const bool x_named = !environment("DISPLAY").empty();
    const bool wayland_named
        = !environment("WAYLAND_DISPLAY").empty() || !environment("WAYLAND_SOCKET").empty();
    if (!x_named && !wayland_named)
        return { {}, "kivo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set" };

    std::string failures;
    // X is tried before Wayland, and the first that answers is chosen.
    if (x_named) {
        if (!has_plugin(keys, "xcb"))
            failures = "cannot open X display " + x_display_name() + ": no Qt xcb plugin";
        else if (x_server_answers())
            return { "xcb", {} };
        else
            failures = "cannot open X display " + x_display_name();
    }
    if (wayland_named) {
        std::string failure;
        if (!has_plugin(keys, "wayland"))
            failure = "cannot open Wayland display " + wayland_display_name()
                + ": Qt's Wayland plugin is not installed";
        else if (compositor_answers())
            return { "wayland", {} };
        else
            failure = "cannot open Wayland display " + wayland_display_name();
        // When both fail, both reasons are given, X's first.
        failures += (failures.empty() ? "" : "; ") + failure;
    }
    return { {}, "kivo: " + failures };
}

// Must run before Qt reads QT_QPA_PLATFORM, that is before the application object is made; the
// variable is set only when a platform was chosen.
bool apply_platform_choice(const PlatformChoice& choice)
{
    if (!choice.error.empty()) {
        std::fprintf(stderr, "%s\n", choice.error.c_str());
        return false;
    }
    if (!choice.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
    return true;
}

bool teardown_is_unsafe()
{
    // Any Wayland variant counts, as the name only has to start with "wayland".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

// Turns a close of the window it watches into the end of the event loop with status 0.
class EndOnClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every other event goes on unchanged.
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        // Refused, so that Qt neither hides the window nor, as the last one, quits by itself.
        event->ignore();
        // The running exec() then returns 0 while the window is still shown.
        QCoreApplication::exit(0);
        return true;
    }
};

} // namespace

void end_event_loop_on_close(QWidget& window)
{
    // The filter is a child of the window and is deleted along with it.
    window.installEventFilter(new EndOnClose(&window));
}

void end_without_teardown(int status)
{
#if defined(__SANITIZE_ADDRESS__)
    // _exit skips the sanitizer's leak check at exit, so it runs here: what Qt still holds is
    // reachable and not reported, while anything of ours left unfreed is.
    __lsan_do_leak_check();
#endif
    // _exit runs neither atexit handlers nor stdio's flushing, so every stream's buffered output
    // is written out first.
    std::fflush(nullptr);
    ::_exit(status);
}

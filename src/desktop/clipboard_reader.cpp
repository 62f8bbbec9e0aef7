// SPDX-License-Identifier: MIT
#include "desktop/clipboard_reader.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// What password managers (KeePassXC, KDE's) add to a copied password, so that clipboard
// managers leave it alone.
const QByteArray SECRET_HINT = QByteArrayLiteral("x-kde-passwordManagerHint");
const QByteArray SECRET = QByteArrayLiteral("secret");

// Qt's clipboard where it lives in this process and so never waits (the offscreen platform).
std::optional<QByteArray> text_in(const QMimeData* data, std::size_t limit)
{
    if (!data || !data->hasText()
        || (data->hasFormat(QString::fromLatin1(SECRET_HINT))
            && data->data(QString::fromLatin1(SECRET_HINT)) == SECRET))
        return std::nullopt;
    QByteArray text = data->text().toUtf8();
    if (static_cast<std::size_t>(text.size()) > limit)
        return std::nullopt;
    return text;
}

template <typename T> std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return { reply, &std::free };
}

} // namespace

// The CLIPBOARD selection read over a connection of its own to the X server, driven by the event
// loop: the server always answers at once, so only the owner's answers are waited for, and those
// arrive as events. Each read asks TARGETS first, to see a secret mark and which text is offered,
// then the mark if there is one, then the text, each perhaps in INCR chunks.
class ClipboardReader::X11Selection {
public:
    using Finish = std::function<void(std::optional<QByteArray>)>;

    // Nothing when the X server of $DISPLAY does not take the connection.
    static std::unique_ptr<X11Selection> open()
    {
        int screen_number = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screen_number && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        auto selection
            = std::unique_ptr<X11Selection>(new X11Selection(connection, screens.data->root));
        return selection->atoms_known() ? std::move(selection) : nullptr;
    }

    bool usable() const { return xcb_connection_has_error(connection.get()) == 0; }

    void start(std::size_t text_limit, Finish finished)
    {
        stop();
        finish = std::move(finished);
        limit = text_limit;
        targets.clear();
        // A window per read, so that no late answer to an earlier read can be taken for this one.
        window = xcb_generate_id(connection.get());
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection.get(), 0, window, root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        request(atoms[TARGETS], Step::targets);
        // The round trips above may have read events off the socket, which the notifier then
        // never reports; and they notice a connection that broke.
        QTimer::singleShot(0, &notifier, [this] { take_events(); });
    }

    // Drops the read under way, if any: its `finish` never runs.
    void stop()
    {
        finish = {};
        end(std::nullopt);
    }

private:
    enum Atom { CLIPBOARD, TARGETS, INCR, UTF8_STRING, TEXT_UTF8, STRING, HINT, PROPERTY, COUNT };
    static constexpr std::array<const char*, COUNT> ATOM_NAMES { "CLIPBOARD", "TARGETS", "INCR",
        "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "x-kde-passwordManagerHint",
        "_KIVO_CLIPBOARD" };
    enum class Step { targets, secret_hint, text };
    // A TARGETS list is a few dozen atoms; a mark is one word.
    static constexpr std::size_t TARGETS_LIMIT = std::size_t { 64 } << 10;
    static constexpr std::size_t HINT_LIMIT = 64;
    // The longest the event loop waits while INCR chunks keep coming.
    static constexpr qint64 SLICE_MS = 5;
    static constexpr std::size_t PIECE_WORDS = std::size_t { 64 } << 10;
    static constexpr std::size_t INCR_RESERVE = std::size_t { 64 } << 20;
    static constexpr int RETIRED_WINDOW_MS = 10 * NO_PROGRESS_MS;

    X11Selection(xcb_connection_t* connection, xcb_window_t root)
        : connection(connection, &xcb_disconnect)
        , root(root)
        , notifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read)
    {
        QObject::connect(
            &notifier, &QSocketNotifier::activated, &notifier, [this] { take_events(); });
        no_progress.setSingleShot(true);
        no_progress.setTimerType(Qt::PreciseTimer);
        no_progress.setInterval(NO_PROGRESS_MS);
        QObject::connect(&no_progress, &QTimer::timeout, &notifier, [this] { end(std::nullopt); });
    }

    bool atoms_known()
    {
        std::array<xcb_intern_atom_cookie_t, COUNT> cookies {};
        for (std::size_t i = 0; i < COUNT; ++i)
            cookies[i] = xcb_intern_atom(connection.get(), 0,
                static_cast<uint16_t>(std::strlen(ATOM_NAMES[i])), ATOM_NAMES[i]);
        bool known = true;
        for (std::size_t i = 0; i < COUNT; ++i) {
            const auto reply = owned(xcb_intern_atom_reply(connection.get(), cookies[i], nullptr));
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            known = known && reply;
        }
        return known;
    }

    void request(xcb_atom_t target, Step next)
    {
        step = next;
        requested = target;
        incr = false;
        data.clear();
        xcb_convert_selection(
            connection.get(), window, atoms[CLIPBOARD], target, atoms[PROPERTY], XCB_CURRENT_TIME);
        xcb_flush(connection.get());
        no_progress.start();
    }

    void take_events()
    {
        // A fast owner's INCR chunks come without end, so the loop runs between slices of them;
        // what xcb has already queued the notifier would not report, hence the timer.
        QElapsedTimer slice;
        slice.start();
        while (take_reply() || take(owned(xcb_poll_for_event(connection.get())))
            || take_reply()
            // Reading the socket for the reply may have queued events.
            || take(owned(xcb_poll_for_queued_event(connection.get())))) {
            if (slice.elapsed() >= SLICE_MS) {
                QTimer::singleShot(0, &notifier, [this] { take_events(); });
                return;
            }
        }
        if (!usable())
            end(std::nullopt);
    }

    // Takes the property's contents if the server's answer has come; false while it has not.
    bool take_reply()
    {
        if (!property_request)
            return false;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection.get(), *property_request, &reply, &error) == 0)
            return false;
        property_request.reset();
        std::free(error);
        take_property(owned(static_cast<xcb_get_property_reply_t*>(reply)));
        return true;
    }

    bool take(std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event)
    {
        if (!event)
            return false;
        take(*event);
        return true;
    }

    void take(const xcb_generic_event_t& event)
    {
        if (!finish)
            return;
        switch (event.response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            if (notify.requestor != window || notify.selection != atoms[CLIPBOARD]
                || notify.target != requested)
                return;
            if (notify.property == XCB_NONE)
                refused();
            else
                ask_for_property();
            return;
        }
        case XCB_PROPERTY_NOTIFY: {
            // The owner put the next INCR chunk there; earlier notices (the INCR mark itself, the
            // deletions) say nothing new. It comes after the answer to the request that deleted
            // the chunk before, as the server answers in order.
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (incr && notify.window == window && notify.atom == atoms[PROPERTY]
                && notify.state == XCB_PROPERTY_NEW_VALUE)
                ask_for_property();
            return;
        }
        default:
            return;
        }
    }

    std::size_t allowance() const
    {
        switch (step) {
        case Step::targets:
            return TARGETS_LIMIT;
        case Step::secret_hint:
            return HINT_LIMIT;
        case Step::text:
            return limit;
        }
        return 0;
    }

    // Asks for the property from `offset` (in 32-bit units) on, and for its deletion once it has
    // all been read, which also asks an INCR owner for the next chunk. A piece at a time, for no
    // more than the allowance plus a byte to tell that there was more: xcb reads an answer's whole
    // length once it starts, so a megabyte's answer would hold the loop while the server sends it.
    // The answer is awaited as events are.
    void ask_for_property(uint32_t offset = 0)
    {
        piece_offset = offset;
        const std::size_t room = allowance() - std::min(allowance(), std::size_t(data.size()));
        const auto words = static_cast<uint32_t>(std::min(room / 4 + 1, PIECE_WORDS));
        property_request = xcb_get_property(
            connection.get(), 1, window, atoms[PROPERTY], XCB_GET_PROPERTY_TYPE_ANY, offset, words)
                               .sequence;
        xcb_flush(connection.get());
    }

    void take_property(std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply)
    {
        if (!reply) {
            end(std::nullopt);
            return;
        }
        const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        if (!incr && piece_offset == 0 && reply->type == atoms[INCR]) {
            // The owner's lower bound of the whole size comes first.
            uint32_t at_least = 0;
            if (length >= sizeof at_least)
                std::memcpy(&at_least, value, sizeof at_least);
            if (at_least > allowance()) {
                end(std::nullopt);
                return;
            }
            incr = true;
            format = 0;
            // Growing a buffer of megabytes copies it, which on a busy machine holds the loop
            // for tens of milliseconds; the room reserved costs nothing until it is written.
            // Owners' bound is often 0 (xclip's), hence the room for the largest likely text.
            data.reserve(static_cast<qsizetype>(
                std::min(allowance(), std::max(std::size_t { at_least }, INCR_RESERVE))));
            no_progress.start();
            return;
        }
        if (std::size_t(data.size()) + length + reply->bytes_after > allowance()) {
            end(std::nullopt);
            return;
        }
        format = reply->format;
        if (const std::size_t whole = length + reply->bytes_after; !incr && piece_offset == 0)
            data.reserve(static_cast<qsizetype>(whole));
        data.append(value, static_cast<qsizetype>(length));
        if (reply->bytes_after > 0) {
            ask_for_property(piece_offset + static_cast<uint32_t>(length / 4));
            return;
        }
        // An INCR transfer ends with an empty chunk.
        if (incr && (piece_offset > 0 || length > 0)) {
            no_progress.start();
            return;
        }
        completed();
    }

    void refused()
    {
        if (step == Step::secret_hint)
            choose_text();
        else
            end(std::nullopt);
    }

    void completed()
    {
        switch (step) {
        case Step::targets:
            if (format == 32)
                for (qsizetype at = 0; at + 4 <= data.size(); at += 4) {
                    xcb_atom_t target = XCB_ATOM_NONE;
                    std::memcpy(&target, data.constData() + at, sizeof target);
                    targets.push_back(target);
                }
            if (offers(atoms[HINT]))
                request(atoms[HINT], Step::secret_hint);
            else
                choose_text();
            return;
        case Step::secret_hint:
            if (data == SECRET)
                end(std::nullopt);
            else
                choose_text();
            return;
        case Step::text:
            if (requested == atoms[STRING]) {
                // ICCCM's STRING is Latin-1.
                data = QString::fromLatin1(data).toUtf8();
                if (static_cast<std::size_t>(data.size()) > limit) {
                    end(std::nullopt);
                    return;
                }
            }
            end(std::exchange(data, {}));
            return;
        }
    }

    bool offers(xcb_atom_t target) const
    {
        return std::find(targets.begin(), targets.end(), target) != targets.end();
    }

    void choose_text()
    {
        for (const Atom text : { UTF8_STRING, TEXT_UTF8, STRING })
            if (offers(atoms[text])) {
                request(atoms[text], Step::text);
                return;
            }
        end(std::nullopt);
    }

    // Ends the read under way with `text`, if one is.
    void end(std::optional<QByteArray> text)
    {
        no_progress.stop();
        if (property_request)
            xcb_discard_reply(connection.get(), *std::exchange(property_request, std::nullopt));
        incr = false;
        data.clear();
        if (window != XCB_NONE) {
            // An owner still answering a dropped read writes to the window; some (xclip) end on
            // the error if it is gone, so it goes once such an answer is long overdue.
            QTimer::singleShot(RETIRED_WINDOW_MS, &notifier, [this, retired = window] {
                xcb_destroy_window(connection.get(), retired);
                xcb_flush(connection.get());
            });
            window = XCB_NONE;
        }
        if (const Finish finished = std::exchange(finish, {}))
            finished(std::move(text));
    }

    // Declared first, so that it closes after the notifier that watches it is gone.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection;
    xcb_window_t root;
    std::array<xcb_atom_t, COUNT> atoms {};
    QSocketNotifier notifier;
    QTimer no_progress;

    // The read under way; `finish` is empty when there is none.
    Finish finish;
    std::size_t limit = 0;
    xcb_window_t window = XCB_NONE;
    Step step = Step::targets;
    xcb_atom_t requested = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> targets;
    bool incr = false;
    // The sequence number of the property's request while its answer is awaited.
    std::optional<unsigned int> property_request;
    uint32_t piece_offset = 0; // of the piece of the property asked for
    uint8_t format = 0;
    QByteArray data;
};

// The selection read over Qt's own wl_display, as the compositor offers it only to the client with
// keyboard focus, on an event queue of its own: Qt's thread reads the socket, and the events of
// this queue are dispatched on this thread before it waits, so none of this waits for the
// compositor. The owner writes the text into a pipe whose non-blocking end the event loop watches.
class ClipboardReader::WaylandSelection {
public:
    using Finish = std::function<void(std::optional<QByteArray>)>;

    // Nothing when Qt does not hand out its wl_display.
    static std::unique_ptr<WaylandSelection> open()
    {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto* display = native
            ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
            : nullptr;
        if (!display)
            return nullptr;
        return std::unique_ptr<WaylandSelection>(new WaylandSelection(display));
    }

    ~WaylandSelection()
    {
        stop();
        for (const auto& [offer, types] : offers)
            wl_data_offer_destroy(offer);
        if (device && wl_data_device_get_version(device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
            wl_data_device_release(device);
        else if (device)
            wl_data_device_destroy(device);
        if (manager)
            wl_data_device_manager_destroy(manager);
        if (seat && wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(seat);
        else if (seat)
            wl_seat_destroy(seat);
        if (synced)
            wl_callback_destroy(synced);
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(wrapper);
        wl_display_flush(display);
        wl_event_queue_destroy(queue);
    }

    WaylandSelection(const WaylandSelection&) = delete;
    WaylandSelection& operator=(const WaylandSelection&) = delete;

    bool usable() const { return !failed && wl_display_get_error(display) == 0; }

    void start(std::size_t text_limit, Finish finished)
    {
        stop();
        // What the compositor has sent so far, before the read, so that it starts only once.
        dispatch();
        finish = std::move(finished);
        limit = text_limit;
        if (!usable()) {
            end(std::nullopt);
            return;
        }
        no_progress.start();
        if (ready)
            choose_hint();
        // Otherwise the read starts once the compositor has told which offer is the selection.
    }

    // Drops the read under way, if any: its `finish` never runs.
    void stop()
    {
        finish = {};
        end(std::nullopt);
    }

private:
    enum class Step { secret_hint, text };
    static constexpr std::size_t HINT_LIMIT = 64;
    static constexpr std::size_t CHUNK = std::size_t { 64 } << 10;
    // The longest the event loop waits while a fast owner keeps writing.
    static constexpr qint64 SLICE_MS = 5;
    // The owner's UTF-8 text by the names owners use, in order of preference.
    static constexpr std::array<const char*, 3> TEXT_TYPES { "text/plain;charset=utf-8",
        "UTF8_STRING", "text/plain" };
    static constexpr uint32_t MANAGER_VERSION = 3;
    static constexpr uint32_t SEAT_VERSION = 5;

    explicit WaylandSelection(wl_display* display)
        : display(display)
        , queue(wl_display_create_queue(display))
        , wrapper(static_cast<wl_display*>(wl_proxy_create_wrapper(display)))
    {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        registry = wl_display_get_registry(wrapper);
        wl_registry_add_listener(registry, &REGISTRY, this);
        await_compositor();
        no_progress.setSingleShot(true);
        no_progress.setTimerType(Qt::PreciseTimer);
        no_progress.setInterval(NO_PROGRESS_MS);
        QObject::connect(
            &no_progress, &QTimer::timeout, &no_progress, [this] { end(std::nullopt); });
        // As Qt's own Wayland client flushes its requests: before the loop waits, and when it
        // runs without waiting (processEvents() with a time, as a test's wait calls it).
        const QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        QObject::connect(
            loop, &QAbstractEventDispatcher::aboutToBlock, &no_progress, [this] { dispatch(); });
        QObject::connect(
            loop, &QAbstractEventDispatcher::awake, &no_progress, [this] { dispatch(); });
    }

    // Asks the compositor for a sign that it has handled every request so far.
    void await_compositor()
    {
        synced = wl_display_sync(wrapper);
        wl_callback_add_listener(synced, &SYNCED, this);
        wl_display_flush(display);
    }

    void dispatch()
    {
        if (wl_display_dispatch_queue_pending(display, queue) < 0 || !usable())
            end(std::nullopt);
    }

    void on_synced()
    {
        wl_callback_destroy(std::exchange(synced, nullptr));
        if (device) {
            // The compositor sends the selection as the device is made, if this client has the
            // focus, and then whenever it changes.
            ready = true;
            if (finish)
                choose_hint();
            return;
        }
        if (!manager || !seat) {
            failed = true;
            end(std::nullopt);
            return;
        }
        device = wl_data_device_manager_get_data_device(manager, seat);
        wl_data_device_add_listener(device, &DEVICE, this);
        await_compositor();
    }

    void on_global(uint32_t name, const char* interface, uint32_t version)
    {
        if (!manager && std::strcmp(interface, wl_data_device_manager_interface.name) == 0)
            manager = static_cast<wl_data_device_manager*>(wl_registry_bind(registry, name,
                &wl_data_device_manager_interface, std::min(version, MANAGER_VERSION)));
        else if (!seat && std::strcmp(interface, wl_seat_interface.name) == 0)
            // Its events say nothing that the read needs, so it has no listener.
            seat = static_cast<wl_seat*>(wl_registry_bind(
                registry, name, &wl_seat_interface, std::min(version, SEAT_VERSION)));
    }

    void on_offer(wl_data_offer* offer)
    {
        offers[offer];
        wl_data_offer_add_listener(offer, &OFFER, this);
    }

    void on_type(wl_data_offer* offer, const char* type)
    {
        if (const auto found = offers.find(offer); found != offers.end())
            found->second.emplace_back(type);
    }

    void forget(wl_data_offer* offer)
    {
        if (offer == reading)
            reading = nullptr;
        if (offer && offers.erase(offer) > 0)
            wl_data_offer_destroy(offer);
    }

    void on_selection(wl_data_offer* offer)
    {
        if (offer != selection)
            forget(std::exchange(selection, offer));
    }

    // A drag's offer, which Qt's own device takes: this one only lets it go.
    void on_drag(wl_data_offer* offer)
    {
        if (offer != dragged)
            forget(std::exchange(dragged, offer));
    }

    bool offered(const char* type) const
    {
        const auto found = offers.find(reading);
        return found != offers.end()
            && std::find(found->second.begin(), found->second.end(), QByteArray(type))
            != found->second.end();
    }

    void choose_hint()
    {
        reading = selection;
        if (offered(SECRET_HINT.constData()))
            receive(SECRET_HINT.constData(), Step::secret_hint);
        else
            choose_text();
    }

    void choose_text()
    {
        for (const char* type : TEXT_TYPES)
            if (offered(type)) {
                receive(type, Step::text);
                return;
            }
        end(std::nullopt);
    }

    void receive(const char* type, Step next)
    {
        close_pipe();
        data.clear();
        step = next;
        // The owner's end blocks, as owners expect; only this end must not.
        std::array<int, 2> ends {};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0
            || ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK) != 0) {
            end(std::nullopt);
            return;
        }
        wl_data_offer_receive(reading, type, ends[1]);
        ::close(ends[1]);
        wl_display_flush(display);
        pipe = ends[0];
        notifier.emplace(pipe, QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, &no_progress, [this] { take(); });
        no_progress.start();
    }

    std::size_t allowance() const { return step == Step::secret_hint ? HINT_LIMIT : limit; }

    void take()
    {
        QElapsedTimer slice;
        slice.start();
        std::array<char, CHUNK> chunk {};
        bool progressed = false;
        while (slice.elapsed() < SLICE_MS) {
            // A byte past the allowance tells that there was more.
            const std::size_t room = allowance() - std::min(allowance(), std::size_t(data.size()));
            const ssize_t got = ::read(pipe, chunk.data(), std::min(room + 1, chunk.size()));
            if (got > 0) {
                progressed = true;
                if (std::size_t(got) > room) {
                    end(std::nullopt);
                    return;
                }
                data.append(chunk.data(), got);
            } else if (got == 0) {
                completed();
                return;
            } else if (errno != EINTR) {
                if (errno != EAGAIN)
                    end(std::nullopt);
                break;
            }
        }
        if (progressed)
            no_progress.start();
    }

    void completed()
    {
        if (step == Step::secret_hint && data != SECRET && reading) {
            choose_text();
            return;
        }
        end(step == Step::text ? std::optional(std::exchange(data, {})) : std::nullopt);
    }

    void close_pipe()
    {
        notifier.reset();
        if (pipe >= 0)
            ::close(std::exchange(pipe, -1));
    }

    // Ends the read under way with `text`, if one is.
    void end(std::optional<QByteArray> text)
    {
        no_progress.stop();
        close_pipe();
        data.clear();
        reading = nullptr;
        if (const Finish finished = std::exchange(finish, {}))
            finished(std::move(text));
    }

    static const wl_registry_listener REGISTRY;
    static const wl_callback_listener SYNCED;
    static const wl_data_device_listener DEVICE;
    static const wl_data_offer_listener OFFER;

    wl_display* display;
    wl_event_queue* queue;
    wl_display* wrapper;
    wl_registry* registry = nullptr;
    wl_callback* synced = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device* device = nullptr;
    // Every offer the compositor has made and not taken back, with its MIME types.
    std::map<wl_data_offer*, std::vector<QByteArray>> offers;
    wl_data_offer* selection = nullptr;
    wl_data_offer* dragged = nullptr;
    bool ready = false; // the selection is known
    bool failed = false; // the compositor has no clipboard for this client
    QTimer no_progress;

    // The read under way; `finish` is empty when there is none.
    Finish finish;
    std::size_t limit = 0;
    wl_data_offer* reading = nullptr; // the offer read, until the compositor takes it back
    Step step = Step::text;
    int pipe = -1;
    std::optional<QSocketNotifier> notifier;
    QByteArray data;
};

// Each hands the compositor's event to the WaylandSelection it was set up for.
const wl_registry_listener ClipboardReader::WaylandSelection::REGISTRY {
    [](void* self, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        static_cast<WaylandSelection*>(self)->on_global(name, interface, version);
    },
    [](void*, wl_registry*, uint32_t) {},
};
const wl_callback_listener ClipboardReader::WaylandSelection::SYNCED {
    [](void* self, wl_callback*, uint32_t) { static_cast<WaylandSelection*>(self)->on_synced(); },
};
const wl_data_device_listener ClipboardReader::WaylandSelection::DEVICE {
    [](void* self, wl_data_device*, wl_data_offer* offer) {
        static_cast<WaylandSelection*>(self)->on_offer(offer);
    },
    [](void* self, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
        wl_data_offer* offer) { static_cast<WaylandSelection*>(self)->on_drag(offer); },
    [](void* self, wl_data_device*) { static_cast<WaylandSelection*>(self)->on_drag(nullptr); },
    [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_data_device*) {},
    [](void* self, wl_data_device*, wl_data_offer* offer) {
        static_cast<WaylandSelection*>(self)->on_selection(offer);
    },
};
const wl_data_offer_listener ClipboardReader::WaylandSelection::OFFER {
    [](void* self, wl_data_offer* offer, const char* type) {
        static_cast<WaylandSelection*>(self)->on_type(offer, type);
    },
    [](void*, wl_data_offer*, uint32_t) {},
    [](void*, wl_data_offer*, uint32_t) {},
};

ClipboardReader::ClipboardReader(QObject* parent)
    : QObject(parent)
{
}

ClipboardReader::~ClipboardReader() = default;

void ClipboardReader::read(std::size_t limit, Done done)
{
    cancel();
    pending = std::move(done);
    auto finish = [this, number = reads](
                      std::optional<QByteArray> text) { deliver(number, std::move(text)); };
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        if (!x11 || !x11->usable())
            x11 = X11Selection::open();
        if (x11)
            x11->start(limit, std::move(finish));
        else
            finish(std::nullopt);
    } else if (platform.startsWith(QLatin1String("wayland"))
        && !QGuiApplication::clipboard()->ownsClipboard()) {
        // Kivo's own copy is read from Qt's clipboard: this thread would have to write it.
        if (!wayland || !wayland->usable())
            wayland = WaylandSelection::open();
        if (wayland)
            wayland->start(limit, std::move(finish));
        else
            finish(std::nullopt);
    } else {
        finish(text_in(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), limit));
    }
}

void ClipboardReader::cancel()
{
    ++reads;
    pending = {};
    if (x11)
        x11->stop();
    if (wayland)
        wayland->stop();
}

void ClipboardReader::deliver(std::uint64_t number, std::optional<QByteArray> text)
{
    QMetaObject::invokeMethod(
        this,
        [this, number, text = std::move(text)]() mutable {
            if (number != reads || !pending)
                return;
            std::exchange(pending, {})(std::move(text));
        },
        Qt::QueuedConnection);
}

// SPDX-License-Identifier: MIT
#include "desktop/wayland_selection.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <qpa/qplatformnativeinterface.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// Qt's own connection to the compositor, which it hands out publicly from Qt 6.5 on.
wl_display* qt_display()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return native ? native->display() : nullptr;
#else
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                  : nullptr;
#endif
}

// The selection read over Qt's own wl_display, as the compositor offers it only to the client with
// keyboard focus, on an event queue of its own: Qt's thread reads the socket, and the events of
// this queue are dispatched on this thread before it waits, so none of this waits for the
// compositor. The owner writes the text into a pipe whose non-blocking end the event loop watches.
class WaylandSelection final : public SelectionRead {
public:
    static std::unique_ptr<SelectionRead> open()
    {
        wl_display* display = qt_display();
        if (!display)
            return nullptr;
        return std::unique_ptr<WaylandSelection>(new WaylandSelection(display));
    }

    ~WaylandSelection() override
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

    bool usable() const override { return !failed && wl_display_get_error(display) == 0; }

    void start(std::size_t text_limit, Finish finished) override
    {
        stop();
        // What the compositor has sent so far, before the read, so that it starts only once.
        dispatch();
        take_on(text_limit, std::move(finished));
        if (!usable()) {
            end(std::nullopt);
            return;
        }
        no_progress.start();
        if (ready)
            choose_hint();
        // Otherwise the read starts once the compositor has told which offer is the selection.
    }

private:
    enum class Step { secret_hint, text };
    static constexpr std::size_t CHUNK = std::size_t { 64 } << 10;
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
        if (offered(SECRET_HINT))
            receive(SECRET_HINT, Step::secret_hint);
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

    std::size_t allowance() const override
    {
        return step == Step::secret_hint ? HINT_LIMIT : limit;
    }

    void take()
    {
        QElapsedTimer slice;
        slice.start();
        std::array<char, CHUNK> chunk {};
        bool progressed = false;
        while (slice.elapsed() < SLICE_MS) {
            // A byte past the allowance tells that there was more.
            const std::size_t left = room();
            const ssize_t got = ::read(pipe, chunk.data(), std::min(left + 1, chunk.size()));
            if (got > 0) {
                progressed = true;
                if (std::size_t(got) > left) {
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

    void release() override
    {
        close_pipe();
        reading = nullptr;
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

    // The read under way, besides its bytes and its limit.
    wl_data_offer* reading = nullptr; // the offer read, until the compositor takes it back
    Step step = Step::text;
    int pipe = -1;
    std::optional<QSocketNotifier> notifier;
};

// Each hands the compositor's event to the WaylandSelection it was set up for.
const wl_registry_listener WaylandSelection::REGISTRY {
    [](void* self, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        static_cast<WaylandSelection*>(self)->on_global(name, interface, version);
    },
    [](void*, wl_registry*, uint32_t) {},
};
const wl_callback_listener WaylandSelection::SYNCED {
    [](void* self, wl_callback*, uint32_t) { static_cast<WaylandSelection*>(self)->on_synced(); },
};
const wl_data_device_listener WaylandSelection::DEVICE {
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
const wl_data_offer_listener WaylandSelection::OFFER {
    [](void* self, wl_data_offer* offer, const char* type) {
        static_cast<WaylandSelection*>(self)->on_type(offer, type);
    },
    [](void*, wl_data_offer*, uint32_t) {},
    [](void*, wl_data_offer*, uint32_t) {},
};

} // namespace

std::unique_ptr<SelectionRead> open_wayland_selection() { return WaylandSelection::open(); }

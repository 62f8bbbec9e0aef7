// SPDX-License-Identifier: MIT
#include "desktop/x11_selection.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

template <typename T> std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return { reply, &std::free };
}

// The CLIPBOARD selection read over a connection of its own to the X server, driven by the event
// loop: the server always answers at once, so only the owner's answers are waited for, and those
// arrive as events. Each read asks TARGETS first, to see a secret mark and which text is offered,
// then the mark if there is one, then the text, each perhaps in INCR chunks.
class X11Selection final : public SelectionRead {
public:
    static std::unique_ptr<SelectionRead> open()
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

    bool usable() const override { return xcb_connection_has_error(connection.get()) == 0; }

    void start(std::size_t text_limit, Finish finished) override
    {
        stop();
        take_on(text_limit, std::move(finished));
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

private:
    enum Atom { CLIPBOARD, TARGETS, INCR, UTF8_STRING, TEXT_UTF8, STRING, HINT, PROPERTY, COUNT };
    static constexpr std::array<const char*, COUNT> ATOM_NAMES { "CLIPBOARD", "TARGETS", "INCR",
        "UTF8_STRING", "text/plain;charset=utf-8", "STRING", SECRET_HINT, "_KIVO_CLIPBOARD" };
    enum class Step { targets, secret_hint, text };
    // A TARGETS list is a few dozen atoms.
    static constexpr std::size_t TARGETS_LIMIT = std::size_t { 64 } << 10;
    static constexpr std::size_t PIECE_WORDS = std::size_t { 64 } << 10;
    static constexpr std::size_t INCR_RESERVE = std::size_t { 64 } << 20;
    static constexpr int RETIRED_WINDOW_MS = 10 * ClipboardReader::NO_PROGRESS_MS;

    X11Selection(xcb_connection_t* connection, xcb_window_t root)
        : connection(connection, &xcb_disconnect)
        , root(root)
        , notifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read)
    {
        QObject::connect(
            &notifier, &QSocketNotifier::activated, &notifier, [this] { take_events(); });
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

    std::size_t allowance() const override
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
        const auto words = static_cast<uint32_t>(std::min(room() / 4 + 1, PIECE_WORDS));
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

    void release() override
    {
        if (property_request)
            xcb_discard_reply(connection.get(), *std::exchange(property_request, std::nullopt));
        incr = false;
        if (window != XCB_NONE) {
            // An owner still answering a dropped read writes to the window; some (xclip) end on
            // the error if it is gone, so it goes once such an answer is long overdue.
            QTimer::singleShot(RETIRED_WINDOW_MS, &notifier, [this, retired = window] {
                xcb_destroy_window(connection.get(), retired);
                xcb_flush(connection.get());
            });
            window = XCB_NONE;
        }
    }

    // Declared first, so that it closes after the notifier that watches it is gone.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection;
    xcb_window_t root;
    std::array<xcb_atom_t, COUNT> atoms {};
    QSocketNotifier notifier;

    // The read under way, besides its bytes and its limit.
    xcb_window_t window = XCB_NONE;
    Step step = Step::targets;
    xcb_atom_t requested = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> targets;
    bool incr = false;
    // The sequence number of the property's request while its answer is awaited.
    std::optional<unsigned int> property_request;
    uint32_t piece_offset = 0; // of the piece of the property asked for
    uint8_t format = 0;
};

} // namespace

std::unique_ptr<SelectionRead> open_x11_selection() { return X11Selection::open(); }

// SPDX-License-Identifier: MIT
// Start-up time: from starting a program until the X server maps its window, for Kivo against a
// minimal Qt Widgets window, alternating the two. An X client of its own watches the root window
// for the map, so no polling interval is added to the figure.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Neither program may take longer than this to show its window, or to end when asked.
constexpr auto WAIT_LIMIT = std::chrono::seconds(20);

struct ConnectionClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionClose>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The process that says it owns `window` (_NET_WM_PID, which Qt sets), or 0.
pid_t owner_of(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t wm_pid)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, window, wm_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
}

// Ends `pid`, by force if it does not end in time.
void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    const Clock::time_point limit = Clock::now() + WAIT_LIMIT;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        ::usleep(1000);
    }
}

// Seconds from spawning `program` until a window of its own is mapped, or nothing on a timeout.
std::optional<double> time_to_map(
    xcb_connection_t* connection, xcb_atom_t wm_pid, const char* program)
{
    char* const args[] = { const_cast<char*>(program), nullptr };
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0)
        return std::nullopt;
    const Clock::time_point limit = start + WAIT_LIMIT;
    std::optional<double> seconds;
    pollfd x_server { xcb_get_file_descriptor(connection), POLLIN, 0 };
    while (!seconds && Clock::now() < limit && !xcb_connection_has_error(connection)) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now());
            ::poll(&x_server, 1, static_cast<int>(std::max<long long>(1, left.count())));
            continue;
        }
        const Clock::time_point mapped = Clock::now();
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (owner_of(connection, map->window, wm_pid) == pid)
                seconds = std::chrono::duration<double>(mapped - start).count();
        }
        std::free(event);
    }
    stop(pid);
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM BASELINE_PROGRAM\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const char* programs[] = { argv[2], argv[3] };

    const Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "FAILED: no X display\n");
        return 1;
    }
    // The root window hears of every top-level window that is mapped.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t wm_pid = atom(connection.get(), "_NET_WM_PID");
    xcb_flush(connection.get());

    std::vector<double> times[2];
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double seconds[2] = {};
        for (int i = 0; i < 2; ++i) {
            const int which = (i + round) % 2; // each goes first in every other round
            const std::optional<double> time
                = time_to_map(connection.get(), wm_pid, programs[which]);
            if (!time) {
                std::fprintf(stderr, "FAILED: %s showed no window within %lld s\n", programs[which],
                    static_cast<long long>(WAIT_LIMIT.count()));
                return 1;
            }
            seconds[which] = *time;
            times[which].push_back(*time);
        }
        ratios.push_back(seconds[0] / seconds[1]);
    }
    std::printf("start-up until the window is mapped, median of %d rounds\n\n", rounds);
    for (int i = 0; i < 2; ++i)
        std::printf("%-60s %8.1f ms\n", programs[i], 1000 * median(times[i]));
    std::printf("%-60s %8.2f\n", "ratio (median of the rounds' ratios)", median(ratios));
    return 0;
}
